#include "platform/word/hyperlinks.h"
#include "platform/word/application.h"
#include "platform/word/docimpl.h"
#include "platform/word/range.h"
#include "platform/word/rangeimpl.h"

#include <QRegularExpression>
#include <QTextBlock>

namespace word {

namespace {

struct LinkSpan
{
    int id = 0, start = 0, end = 0;
    QString xml; // the attributes of w:hyperlink
};

std::vector<LinkSpan> Links(DocImpl& d)
{
    std::vector<LinkSpan> out;
    for (QTextBlock b = d.body()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int id = fr.charFormat().property(P_LinkId).toInt();
            if (!id)
                continue;
            if (!out.empty() && out.back().id == id) {
                out.back().end = fr.position() + fr.length();
                continue;
            }
            out.push_back({id, fr.position(), fr.position() + fr.length(),
                           fr.charFormat().property(P_LinkXml).toString()});
        }
    return out;
}

bool SpanOf(DocImpl& d, int id, LinkSpan* out)
{
    for (const LinkSpan& l : Links(d))
        if (l.id == id) {
            *out = l;
            return true;
        }
    return false;
}

QString Attr(const QString& xml, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
    return re.match(xml).captured(1);
}

// Applies `change` to the char format of every fragment of the link.
template <class F> void ChangeLink(DocImpl& d, const LinkSpan& l, F change)
{
    d.edit([&] {
        std::vector<std::pair<int, int>> spans;
        for (QTextBlock b = d.body()->findBlock(l.start); b.isValid() && b.position() < l.end; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                if (fr.charFormat().property(P_LinkId).toInt() == l.id)
                    spans.push_back({fr.position(), fr.position() + fr.length()});
            }
        for (const auto& [s, e] : spans) {
            QTextCursor c(d.body());
            c.setPosition(s);
            c.setPosition(e, QTextCursor::KeepAnchor);
            QTextCursor at(d.body());
            at.setPosition(s + 1);
            QTextCharFormat f = at.charFormat();
            change(f);
            c.setCharFormat(f);
        }
        return true;
    });
}

} // namespace

bool Hyperlink::IsNull() const
{
    auto d = Live(d_);
    LinkSpan l;
    return !d || !SpanOf(*d, id_, &l);
}

QString Hyperlink::Address() const
{
    auto d = Live(d_);
    LinkSpan l;
    if (!d || !SpanOf(*d, id_, &l))
        return {};
    const QString target = d->model.rels.value(Attr(l.xml, QStringLiteral("r:id")));
    return target.startsWith(QLatin1String("external:")) ? target.mid(9) : QString();
}

bool Hyperlink::Address(const QString& v)
{
    auto d = Live(d_);
    LinkSpan l;
    if (!d || !SpanOf(*d, id_, &l))
        return false;
    if (!v.isEmpty()) {
        if (auto a = d->app.lock())
            a->setError(QStringLiteral("只能清除超链接的地址"));
        return false;
    }
    QString xml = l.xml;
    xml.remove(QRegularExpression(QStringLiteral(" r:id=\"[^\"]*\"")));
    xml.remove(QRegularExpression(QStringLiteral(" w:anchor=\"[^\"]*\"")));
    ChangeLink(*d, l, [&](QTextCharFormat& f) {
        f.setProperty(P_LinkXml, xml);
        f.setAnchorHref(QString());
    });
    return true;
}

QString Hyperlink::SubAddress() const
{
    auto d = Live(d_);
    LinkSpan l;
    return d && SpanOf(*d, id_, &l) ? Attr(l.xml, QStringLiteral("w:anchor")) : QString();
}

QString Hyperlink::TextToDisplay() const
{
    return Range().Text();
}

word::Range Hyperlink::Range() const
{
    auto d = Live(d_);
    LinkSpan l;
    return d && SpanOf(*d, id_, &l) ? word::Range(d->range(l.start, l.end)) : word::Range();
}

bool Hyperlink::Delete()
{
    auto d = Live(d_);
    LinkSpan l;
    if (!d || !SpanOf(*d, id_, &l))
        return false;
    ChangeLink(*d, l, [](QTextCharFormat& f) {
        f.clearProperty(P_LinkId);
        f.clearProperty(P_LinkXml);
        f.setAnchor(false);
        f.setAnchorHref(QString());
    });
    return true;
}

std::vector<Hyperlink> Hyperlinks::all() const
{
    std::vector<Hyperlink> out;
    if (auto d = Live(d_))
        for (const LinkSpan& l : Links(*d))
            out.emplace_back(d, l.id);
    return out;
}

int Hyperlinks::Count() const
{
    return int(all().size());
}

Hyperlink Hyperlinks::Item(int index) const
{
    const std::vector<Hyperlink> v = all();
    return index >= 1 && index <= int(v.size()) ? v[size_t(index - 1)] : Hyperlink();
}

} // namespace word
