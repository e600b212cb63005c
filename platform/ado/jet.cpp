#include "platform/ado/jet.h"

#include "platform/win/cp936.h"

#include <sqlite3.h>
#include <vector>

namespace jet {
namespace {

enum class Tok { Space, Word, Number, String, Bracket, Quoted, Punct };

struct Token
{
    Tok kind;
    QString text;
    QString suffix; // appended when the statement is written back
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isWordChar(QChar c)
{
    return isWordStart(c) || c.isDigit() || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Splits Jet text into tokens; a number glued to a word ("4AND") gives two tokens.
std::vector<Token> tokenize(const QString& s, QString* error)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Tok::Space, s.mid(start, i - start), {}});
        } else if (c == u'\'' || c == u'"') {
            ++i;
            for (;;) {
                if (i >= n) {
                    *error = QStringLiteral("未结束的文本");
                    return {};
                }
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({c == u'\'' ? Tok::String : Tok::Quoted, s.mid(start, i - start), {}});
        } else if (c == u'[') {
            const int close = int(s.indexOf(u']', i));
            if (close < 0) {
                *error = QStringLiteral("未结束的方括号名称");
                return {};
            }
            i = close + 1;
            out.push_back({Tok::Bracket, s.mid(start, i - start), {}});
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            out.push_back({Tok::Number, s.mid(start, i - start), {}});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Tok::Word, s.mid(start, i - start), {}});
        } else {
            static const char* const two[] = {"<>", "<=", ">=", "!=", "==", "||"};
            QString p(c);
            if (i + 1 < n) {
                const QString pair = s.mid(i, 2);
                for (const char* t : two)
                    if (pair == QLatin1String(t))
                        p = pair;
            }
            i += int(p.size());
            out.push_back({Tok::Punct, p, {}});
        }
    }
    return out;
}

bool is(const Token& t, const char* word)
{
    return (t.kind == Tok::Word || t.kind == Tok::Punct) &&
           t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isComparison(const Token& t)
{
    if (t.kind != Tok::Punct)
        return false;
    static const char* const ops[] = {"=", "==", "<>", "!=", "<", ">", "<=", ">="};
    for (const char* op : ops)
        if (t.text == QLatin1String(op))
            return true;
    return false;
}

bool isAggregate(const Token& t)
{
    static const char* const names[] = {"count", "sum",  "avg",   "min",         "max",
                                        "first", "last", "total", "group_concat"};
    if (t.kind != Tok::Word)
        return false;
    for (const char* name : names)
        if (is(t, name))
            return true;
    return false;
}

QString join(const std::vector<Token>& toks, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to && i < toks.size(); ++i) {
        // A number glued to a word is written back with a blank between them.
        if (i > from && toks[i].kind == Tok::Word && toks[i - 1].kind == Tok::Number)
            out += u' ';
        out += toks[i].text;
        out += toks[i].suffix;
    }
    return out;
}

QString bracketName(const QString& t)
{
    return t.mid(1, t.size() - 2);
}

} // namespace

Statement Translate(const QString& jetSql)
{
    Statement st;
    if (jetSql.contains(QChar(0))) {
        st.error = QStringLiteral("语句含有空字符");
        return st;
    }
    std::vector<Token> toks = tokenize(jetSql, &st.error);
    if (!st.error.isEmpty())
        return st;
    // Trailing blanks and semicolons go; everything else is one statement.
    while (!toks.empty() && (toks.back().kind == Tok::Space || is(toks.back(), ";")))
        toks.pop_back();

    std::vector<size_t> sig; // positions of the tokens that are not blanks
    for (size_t i = 0; i < toks.size(); ++i)
        if (toks[i].kind != Tok::Space)
            sig.push_back(i);
    if (sig.empty()) {
        st.error = QStringLiteral("空语句");
        return st;
    }
    auto T = [&](size_t k) -> Token& { return toks[sig[k]]; };
    const size_t ns = sig.size();

    // Delete * From t / Delete t.* From t: SQLite names no columns in a delete.
    if (is(T(0), "delete")) {
        size_t from = 1;
        while (from < ns && !is(T(from), "from"))
            ++from;
        if (from < ns && from > 1) {
            toks.erase(toks.begin() + sig[0] + 1, toks.begin() + sig[from]);
            toks.insert(toks.begin() + sig[0] + 1, Token{Tok::Space, QStringLiteral(" "), {}});
            return Translate(join(toks, 0, toks.size()));
        }
    }

    // INSERT INTO [<file>].<table>(...) SELECT ...: the select runs here, the insert in the file.
    if (ns > 4 && is(T(0), "insert") && is(T(1), "into") && T(2).kind == Tok::Bracket && is(T(3), ".")) {
        size_t k = 5, depth = 0;
        for (; k < ns; ++k) {
            if (is(T(k), "("))
                ++depth;
            else if (is(T(k), ")"))
                --depth;
            else if (depth == 0 && is(T(k), "select"))
                break;
        }
        Statement copy;
        if (k < ns) {
            copy = Translate(join(toks, sig[k], toks.size()));
            copy.targetInsert = QStringLiteral("INSERT INTO ") + join(toks, sig[4], sig[k]).trimmed();
        } else {
            copy.targetInsert = QStringLiteral("INSERT INTO ") + join(toks, sig[4], toks.size()).trimmed();
        }
        copy.select = false;
        copy.table.clear();
        copy.targetFile = bracketName(T(2).text);
        if (copy.targetFile.trimmed().isEmpty())
            copy.error = QStringLiteral("缺少目标数据库文件");
        return copy;
    }

    // Text comparisons ignore case and trailing blanks.
    for (size_t k = 0; k < ns; ++k) {
        if (T(k).kind == Tok::String) {
            if ((k > 0 && isComparison(T(k - 1))) || (k + 1 < ns && isComparison(T(k + 1))))
                T(k).suffix = QStringLiteral(" COLLATE JETTEXT");
        } else if (is(T(k), "in") && k + 2 < ns && is(T(k + 1), "(") && T(k + 2).kind == Tok::String) {
            size_t lhs = k - 1;
            if (k > 0 && is(T(lhs), "not") && lhs > 0)
                --lhs;
            if (k > 0 && (T(lhs).kind == Tok::Word || T(lhs).kind == Tok::Bracket) && T(lhs).suffix.isEmpty())
                T(lhs).suffix = QStringLiteral(" COLLATE JETTEXT");
        }
    }

    if (is(T(0), "select")) {
        st.select = true;
        const bool distinct = ns > 1 && is(T(1), "distinct");
        int depth = 0;
        size_t from = 0, columns = 1;
        bool order = false, complex = false, aggregate = false;
        for (size_t k = 1; k < ns; ++k) {
            const Token& t = T(k);
            if (is(t, "("))
                ++depth;
            else if (is(t, ")"))
                --depth;
            if (depth != 0)
                continue;
            if (!from) {
                if (is(t, "from"))
                    from = k;
                else if (is(t, ","))
                    ++columns;
                else if (isAggregate(t) && k + 1 < ns && is(T(k + 1), "("))
                    aggregate = true;
                continue;
            }
            if (is(t, "order") && k + 1 < ns && is(T(k + 1), "by"))
                order = true;
            else if (is(t, "group") || is(t, "union") || is(t, "join") || is(t, "limit") || is(t, "having") ||
                     is(t, "intersect") || is(t, "except") || is(t, ","))
                complex = true;
        }
        QString tail;
        if (distinct && !order && from && !is(T(2), "*")) {
            // DISTINCT lists come back sorted by name.
            for (size_t c = 1; c <= columns; ++c)
                tail += (c == 1 ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) + QString::number(c) +
                        QStringLiteral(" COLLATE JETZH");
        }
        const bool plain = from && !distinct && !aggregate && !complex && from + 1 < ns &&
                           (T(from + 1).kind == Tok::Word || T(from + 1).kind == Tok::Bracket ||
                            T(from + 1).kind == Tok::Quoted) &&
                           (from + 2 == ns || is(T(from + 2), "where") || is(T(from + 2), "order"));
        if (plain) {
            if (!order)
                tail = QStringLiteral(" ORDER BY _rowid_"); // rows in key order, whatever index is used
            st.table = T(from + 1).text;
            st.selectList = join(toks, sig[1], sig[from]).trimmed();
            st.whereClause = (join(toks, sig[from + 1] + 1, toks.size()) + tail).trimmed();
        }
        st.sql = join(toks, 0, toks.size()) + tail;
        return st;
    }
    st.sql = join(toks, 0, toks.size());
    return st;
}

int CompareText(const QString& a, const QString& b)
{
    qsizetype la = a.size(), lb = b.size();
    while (la > 0 && a[la - 1] == u' ')
        --la;
    while (lb > 0 && b[lb - 1] == u' ')
        --lb;
    return QStringView(a).left(la).compare(QStringView(b).left(lb), Qt::CaseInsensitive);
}

QString TextKey(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return QStringView(text).left(n).toString().toCaseFolded();
}

int CompareChinese(const QString& a, const QString& b)
{
    const QByteArray x = win::ToCp936(a), y = win::ToCp936(b);
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar p = uchar(fold(x[i])), q = uchar(fold(y[i]));
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    if (const int raw = x.compare(y))
        return raw;
    return a.compare(b); // characters code page 936 lacks all read as '?'
}

bool Like(const QString& text, const QString& pattern)
{
    // Iterative wildcard match with one backtrack point for the last any-run.
    const QString s = text.toCaseFolded(), p = pattern.toCaseFolded();
    qsizetype i = 0, j = 0, star = -1, mark = 0;
    while (i < s.size()) {
        if (j < p.size() && (p[j] == u'_' || (p[j] != u'%' && p[j] != u'*' && p[j] == s[i]))) {
            ++i;
            ++j;
        } else if (j < p.size() && (p[j] == u'%' || p[j] == u'*')) {
            star = j++;
            mark = i;
        } else if (star >= 0) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && (p[j] == u'%' || p[j] == u'*'))
        ++j;
    return j == p.size();
}

namespace {

int collateText(void*, int n1, const void* s1, int n2, const void* s2)
{
    return CompareText(QString::fromUtf8(static_cast<const char*>(s1), n1),
                       QString::fromUtf8(static_cast<const char*>(s2), n2));
}

int collateChinese(void*, int n1, const void* s1, int n2, const void* s2)
{
    return CompareChinese(QString::fromUtf8(static_cast<const char*>(s1), n1),
                          QString::fromUtf8(static_cast<const char*>(s2), n2));
}

} // namespace

void Register(sqlite3* db)
{
    sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, collateText);
    sqlite3_create_collation(db, "JETZH", SQLITE_UTF8, nullptr, collateChinese);
}

} // namespace jet
