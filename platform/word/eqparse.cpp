// Parsing EQ field codes into their switches and arguments.
#include "platform/word/eqparse.h"

#include <QRegularExpression>

namespace word::eq {

namespace {

class Parser
{
public:
    explicit Parser(const QString& s) : s_(s) {}

    std::vector<Node> sequence(int depth)
    {
        std::vector<Node> out;
        QString text;
        const auto flush = [&] {
            if (!text.isEmpty())
                out.push_back({{}, {}, text, {}});
            text.clear();
        };
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (depth > 0 && (c == ',' || c == ';' || c == ')'))
                break;
            if (c == '\\' && i_ + 1 < s_.size() && s_[i_ + 1].isLetter() && depth < 12) {
                flush();
                out.push_back(command(depth));
                continue;
            }
            if (c == '\\' && i_ + 1 < s_.size()) {
                text += s_[i_ + 1];
                i_ += 2;
                continue;
            }
            text += c;
            ++i_;
        }
        flush();
        return out;
    }

private:
    Node command(int depth)
    {
        Node n;
        ++i_;
        while (i_ < s_.size() && s_[i_].isLetter())
            n.cmd += s_[i_++].toUpper();
        // Options: further backslash words and their values, up to the argument list.
        while (i_ < s_.size() && s_[i_] != '(') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                n.opts += s_[i_];
                n.opts += s_[i_ + 1];
                i_ += 2;
                continue;
            }
            if (s_[i_] == ',' || s_[i_] == ')')
                break;
            n.opts += s_[i_++];
        }
        if (n.cmd.size() > 1) {
            // \up8 and the like glued to the command name.
            n.opts.prepend(n.cmd.mid(1));
            n.cmd = n.cmd.left(1);
        }
        if (i_ < s_.size() && s_[i_] == '(') {
            ++i_;
            while (i_ < s_.size()) {
                n.args.push_back(sequence(depth + 1));
                if (i_ < s_.size() && (s_[i_] == ',' || s_[i_] == ';')) {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == ')')
                    ++i_;
                break;
            }
        }
        return n;
    }

    QString s_;
    qsizetype i_ = 0;
};

} // namespace

std::vector<Node> ParseEq(const QString& code)
{
    QString body = code.trimmed();
    if (body.startsWith(QLatin1String("EQ"), Qt::CaseInsensitive))
        body = body.mid(2).trimmed();
    // \* jc2, \* "Font:…", \* hps20 and \* MERGEFORMAT say how the field is laid out.
    static const QRegularExpression format(QStringLiteral("\\s*\\\\\\*\\s*(\"[^\"]*\"|\\S+)"));
    body = body.remove(format).trimmed();
    Parser p(body.left(4000));
    return p.sequence(0);
}

} // namespace word::eq
