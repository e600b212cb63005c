#include "platform/word/xmlrules.h"
#include "platform/word/xmlutil.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace word {

namespace {

constexpr const char* kWNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kXmlNs = "http://www.w3.org/XML/1998/namespace";

// The sequences of the WordprocessingML schema. Names joined by '|' share a place: they are
// alternatives (left and start) or a choice that may come in any order (the header and footer
// references).
const char* const kRPr[] = {"ins",
                            "del",
                            "moveFrom",
                            "moveTo",
                            "rStyle",
                            "rFonts",
                            "b",
                            "bCs",
                            "i",
                            "iCs",
                            "caps",
                            "smallCaps",
                            "strike",
                            "dstrike",
                            "outline",
                            "shadow",
                            "emboss",
                            "imprint",
                            "noProof",
                            "snapToGrid",
                            "vanish",
                            "webHidden",
                            "color",
                            "spacing",
                            "w",
                            "kern",
                            "position",
                            "sz",
                            "szCs",
                            "highlight",
                            "u",
                            "effect",
                            "bdr",
                            "shd",
                            "fitText",
                            "vertAlign",
                            "rtl",
                            "cs",
                            "em",
                            "lang",
                            "eastAsianLayout",
                            "specVanish",
                            "oMath",
                            "rPrChange"};
const char* const kPPr[] = {"pStyle",
                            "keepNext",
                            "keepLines",
                            "pageBreakBefore",
                            "framePr",
                            "widowControl",
                            "numPr",
                            "suppressLineNumbers",
                            "pBdr",
                            "shd",
                            "tabs",
                            "suppressAutoHyphens",
                            "kinsoku",
                            "wordWrap",
                            "overflowPunct",
                            "topLinePunct",
                            "autoSpaceDE",
                            "autoSpaceDN",
                            "bidi",
                            "adjustRightInd",
                            "snapToGrid",
                            "spacing",
                            "ind",
                            "contextualSpacing",
                            "mirrorIndents",
                            "suppressOverlap",
                            "jc",
                            "textDirection",
                            "textAlignment",
                            "textboxTightWrap",
                            "outlineLvl",
                            "divId",
                            "cnfStyle",
                            "rPr",
                            "sectPr",
                            "pPrChange"};
const char* const kTblPr[] = {
    "tblStyle",  "tblpPr",     "tblOverlap",     "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
    "tblW",      "jc",         "tblCellSpacing", "tblInd",     "tblBorders",          "shd",
    "tblLayout", "tblCellMar", "tblLook",        "tblCaption", "tblDescription",      "tblPrChange"};
const char* const kTblPrEx[] = {"tblW", "jc",        "tblCellSpacing", "tblInd",  "tblBorders",
                                "shd",  "tblLayout", "tblCellMar",     "tblLook", "tblPrExChange"};
// The row's own properties are a choice in any order; only the change marks follow them.
const char* const kTrPr[] = {"cnfStyle|divId|gridBefore|gridAfter|wBefore|wAfter|cantSplit|trHeight|"
                             "tblHeader|tblCellSpacing|jc|hidden",
                             "ins", "del", "trPrChange"};
const char* const kTcPr[] = {"cnfStyle", "tcW",     "gridSpan", "hMerge",        "vMerge",    "tcBorders",
                             "shd",      "noWrap",  "tcMar",    "textDirection", "tcFitText", "vAlign",
                             "hideMark", "headers", "cellIns",  "cellDel",       "cellMerge", "tcPrChange"};
const char* const kSectPr[] = {"headerReference|footerReference",
                               "footnotePr",
                               "endnotePr",
                               "type",
                               "pgSz",
                               "pgMar",
                               "paperSrc",
                               "pgBorders",
                               "lnNumType",
                               "pgNumType",
                               "cols",
                               "formProt",
                               "vAlign",
                               "noEndnote",
                               "titlePg",
                               "textDirection",
                               "bidi",
                               "rtlGutter",
                               "docGrid",
                               "printerSettings",
                               "sectPrChange"};
const char* const kTblBorders[] = {"top", "left|start", "bottom", "right|end", "insideH", "insideV"};
const char* const kTcBorders[] = {"top",     "left|start", "bottom", "right|end",
                                  "insideH", "insideV",    "tl2br",  "tr2bl"};
const char* const kPBdr[] = {"top", "left", "bottom", "right", "between", "bar"};
const char* const kPgBorders[] = {"top", "left", "bottom", "right"};
const char* const kCellMar[] = {"top", "left|start", "bottom", "right|end"};

struct Order
{
    const char* parent;
    const char* const* names;
    int count;
};

template <size_t N> constexpr Order Of(const char* parent, const char* const (&names)[N])
{
    return {parent, names, int(N)};
}

const Order kOrders[] = {
    Of("rPr", kRPr),
    Of("pPr", kPPr),
    Of("tblPr", kTblPr),
    Of("tblPrEx", kTblPrEx),
    Of("trPr", kTrPr),
    Of("tcPr", kTcPr),
    Of("sectPr", kSectPr),
    Of("tblBorders", kTblBorders),
    Of("tcBorders", kTcBorders),
    Of("pBdr", kPBdr),
    Of("pgBorders", kPgBorders),
    Of("tblCellMar", kCellMar),
    Of("tcMar", kCellMar),
};

// Parent → (child → place), built once from the tables.
using Ranks = QHash<QString, QHash<QString, int>>;
const Ranks& AllRanks()
{
    static const Ranks ranks = [] {
        Ranks r;
        for (const Order& o : kOrders) {
            QHash<QString, int>& own = r[QString::fromLatin1(o.parent)];
            for (int i = 0; i < o.count; ++i)
                for (const QString& name : QString::fromLatin1(o.names[i]).split('|'))
                    own.insert(name, i);
        }
        return r;
    }();
    return ranks;
}

QStringView LocalOf(QStringView qname)
{
    const qsizetype colon = qname.indexOf(':');
    return colon < 0 ? qname : qname.mid(colon + 1);
}

// "<w:name ..." → "w:name"
QStringView TagName(const QString& xml)
{
    qsizetype e = 1;
    while (e < xml.size() && xml[e] != ' ' && xml[e] != '>' && xml[e] != '/' && xml[e] != '\t' &&
           xml[e] != '\n' && xml[e] != '\r')
        ++e;
    return QStringView(xml).mid(1, e - 1);
}

// Bytes a name may start with (1) and hold (2), as XML with namespaces allows them.
struct NameTable
{
    unsigned char kind[256] = {};
    NameTable()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
            kind[c] = start ? 3 : ((c >= '0' && c <= '9') || c == '-' || c == '.') ? 2 : 0;
        }
    }
};
const NameTable kNames;

// A name as XML with namespaces allows it: one or two NCNames joined by a colon. `colon` gets
// where the colon stands, or null.
bool GoodQName(const char* n, const char** colon = nullptr)
{
    const auto* p = reinterpret_cast<const unsigned char*>(n);
    const unsigned char* c = nullptr;
    if (!(kNames.kind[*p] & 1))
        return false;
    for (++p; *p; ++p) {
        if (*p == ':') {
            if (c || !(kNames.kind[p[1]] & 1))
                return false;
            c = p++;
        } else if (!kNames.kind[*p]) {
            return false;
        }
    }
    if (colon)
        *colon = reinterpret_cast<const char*>(c);
    return true;
}

// The namespaces in scope while the tree is walked: bindings pushed by each open element,
// pointing into the parsed document.
class Scope
{
public:
    const char* uriOf(std::string_view prefix) const
    {
        if (prefix == "xml")
            return kXmlNs;
        // Nearly every name of a part has the same prefix: the last answer is kept while the
        // bindings stay as they are.
        if (lastValid_ && prefix == lastPrefix_)
            return lastUri_;
        const char* uri = nullptr;
        for (auto it = bound_.rbegin(); it != bound_.rend(); ++it)
            if (it->first == prefix) {
                uri = it->second;
                break;
            }
        lastPrefix_ = prefix;
        lastUri_ = uri;
        lastValid_ = true;
        return uri;
    }
    size_t mark() const { return bound_.size(); }
    void bind(std::string_view prefix, const char* uri)
    {
        bound_.emplace_back(prefix, uri);
        lastValid_ = false;
    }
    void unwind(size_t mark)
    {
        if (mark != bound_.size()) {
            bound_.resize(mark);
            lastValid_ = false;
        }
    }

private:
    std::vector<std::pair<std::string_view, const char*>> bound_;
    mutable std::string_view lastPrefix_;
    mutable const char* lastUri_ = nullptr;
    mutable bool lastValid_ = false;
};

std::string_view PrefixOf(const char* qname)
{
    const char* colon = std::strchr(qname, ':');
    return colon ? std::string_view(qname, size_t(colon - qname)) : std::string_view();
}

QString Quoted(const char* s)
{
    return "“" + QString::fromUtf8(s) + "”";
}

// Binds the namespaces an element declares; false for a declaration XML does not allow.
bool Bind(pugi::xml_node e, Scope& scope, const char** bad)
{
    for (pugi::xml_attribute a : e.attributes()) {
        const char* n = a.name();
        if (std::strncmp(n, "xmlns:", 6) != 0)
            continue;
        const std::string_view prefix(n + 6);
        // "xml" may only be declared with its own namespace.
        if (!GoodQName(n) || prefix == "xmlns" || (prefix == "xml" && std::strcmp(a.value(), kXmlNs) != 0) ||
            !*a.value()) {
            *bad = n;
            return false;
        }
        scope.bind(prefix, a.value());
    }
    return true;
}

// What is wrong with one element's name and attributes, its own declarations bound.
QString ElementFault(pugi::xml_node e, Scope& scope)
{
    const char* name = e.name();
    const char* colon = nullptr;
    if (!GoodQName(name, &colon))
        return QStringLiteral("元素名 %1 不合法").arg(Quoted(name));
    const pugi::xml_attribute first = e.first_attribute();
    if (first) {
        size_t count = 0;
        bool declares = false;
        for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
            ++count;
            declares |= std::strncmp(a.name(), "xmlns:", 6) == 0;
        }
        const char* bad = nullptr;
        if (declares && !Bind(e, scope, &bad))
            return QStringLiteral("命名空间声明 %1 不合法").arg(Quoted(bad));
        // Attributes given twice: pairwise for the few an element usually has, sorted for many.
        const auto twice = [&](const char* n) {
            return QStringLiteral("元素 %1 的属性 %2 出现了两次").arg(Quoted(name), Quoted(n));
        };
        if (count <= 16) {
            for (pugi::xml_attribute a = first; a; a = a.next_attribute())
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                    if (std::strcmp(a.name(), b.name()) == 0)
                        return twice(a.name());
        } else {
            std::vector<std::string_view> names;
            for (pugi::xml_attribute a : e.attributes())
                names.emplace_back(a.name());
            std::sort(names.begin(), names.end());
            if (const auto it = std::adjacent_find(names.begin(), names.end()); it != names.end())
                return twice(std::string(*it).c_str());
        }
        for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
            const char* n = a.name();
            const char* c = nullptr;
            if (!GoodQName(n, &c))
                return QStringLiteral("元素 %1 的属性名 %2 不合法").arg(Quoted(name), Quoted(n));
            const std::string_view prefix = c ? std::string_view(n, size_t(c - n)) : std::string_view();
            if (!prefix.empty() && prefix != "xmlns" && !scope.uriOf(prefix))
                return QStringLiteral("属性 %1 的前缀未声明").arg(Quoted(n));
        }
    }
    if (colon && !scope.uriOf(std::string_view(name, size_t(colon - name))))
        return QStringLiteral("元素 %1 的前缀未声明").arg(Quoted(name));
    return {};
}

} // namespace

namespace {

pugi::xml_node FirstElement(pugi::xml_node n)
{
    for (pugi::xml_node k = n.first_child(); k; k = k.next_sibling())
        if (k.type() == pugi::node_element)
            return k;
    return {};
}
pugi::xml_node NextElement(pugi::xml_node n)
{
    for (pugi::xml_node k = n.next_sibling(); k; k = k.next_sibling())
        if (k.type() == pugi::node_element)
            return k;
    return {};
}

// Visits every element in document order with the namespaces in scope, without recursion (a
// hostile part may nest deeply); stops at the first fault `visit` gives.
template <class F> QString Walk(const pugi::xml_document& doc, F&& visit)
{
    Scope scope;
    std::vector<size_t> marks;
    const pugi::xml_node root = doc.document_element();
    pugi::xml_node n = root;
    while (n) {
        marks.push_back(scope.mark());
        if (QString fault = visit(n, scope); !fault.isEmpty())
            return fault;
        if (pugi::xml_node child = FirstElement(n)) {
            n = child;
            continue;
        }
        while (n) {
            scope.unwind(marks.back());
            marks.pop_back();
            if (n == root)
                return {};
            if (pugi::xml_node next = NextElement(n)) {
                n = next;
                break;
            }
            n = n.parent();
        }
    }
    return {};
}

const char* UriOf(const char* qname, const Scope& scope)
{
    return scope.uriOf(PrefixOf(qname));
}

bool InW(const char* qname, const Scope& scope)
{
    const char* uri = UriOf(qname, scope);
    return uri && std::strcmp(uri, kWNs) == 0;
}

// Where a reference other than XML's five entities and character references stands (pugixml
// leaves such a reference as text); -1 when there is none. Comments, CDATA sections and
// processing instructions may hold a bare "&".
qsizetype UndefinedReference(const QByteArray& b)
{
    static const char* const kSkipped[][2] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    const qsizetype n = b.size();
    const char* const data = b.constData();
    // Most parts hold no reference at all, which one quick search tells.
    if (!n || !std::memchr(data, '&', size_t(n)))
        return -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (b[i] == '<') {
            // Only "<!" and "<?" begin what may hold a bare "&".
            if (i + 1 >= n || (data[i + 1] != '!' && data[i + 1] != '?'))
                continue;
            for (const auto& [open, close] : kSkipped) {
                const qsizetype len = qsizetype(std::strlen(open));
                if (n - i >= len && std::memcmp(data + i, open, size_t(len)) == 0) {
                    const qsizetype end = b.indexOf(close, i + len);
                    if (end < 0)
                        return -1; // the parser tells what is unfinished
                    i = end;
                    break;
                }
            }
            continue;
        }
        if (b[i] != '&')
            continue;
        qsizetype e = i + 1;
        while (e < n && e - i < 12 && b[e] != ';')
            ++e;
        if (e >= n || b[e] != ';')
            return i;
        const QByteArray name = b.mid(i + 1, e - i - 1);
        bool ok = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        if (!ok && name.startsWith('#')) {
            // A character reference, to a character XML may hold.
            const uint c = name.startsWith("#x") ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            ok = ok && (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                        (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF));
        }
        if (!ok)
            return i;
        i = e;
    }
    return -1;
}

// Whether the bytes hold a control character XML does not allow (it allows tab, line feed and
// carriage return): eight bytes at a time, a word with a byte below 0x20 looked at closer.
bool HasControl(const char* p, qsizetype n)
{
    const auto bad = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    };
    constexpr quint64 kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if (((w - kOnes * 0x20) & ~w & kHigh) == 0) // no byte below 0x20
            continue;
        for (qsizetype k = i; k < i + 8; ++k)
            if (bad(p[k]))
                return true;
    }
    for (; i < n; ++i)
        if (bad(p[i]))
            return true;
    return false;
}

QString ParseFault(const pugi::xml_parse_result& r, const QByteArray& bytes)
{
    QString what;
    switch (r.status) {
    case pugi::status_end_element_mismatch:
        what = QStringLiteral("开始标记与结束标记不匹配");
        break;
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        what = QStringLiteral("标记不完整或不合法");
        break;
    case pugi::status_bad_attribute:
        what = QStringLiteral("属性不完整或不合法");
        break;
    case pugi::status_no_document_element:
        what = QStringLiteral("没有根元素");
        break;
    default:
        what = QStringLiteral("内容不是完好的 XML");
    }
    const qsizetype at = std::clamp<qsizetype>(qsizetype(r.offset), 0, bytes.size());
    return QStringLiteral("%1（第 %2 行）").arg(what).arg(bytes.left(at).count('\n') + 1);
}

} // namespace

int SchemaRank(QStringView parent, QStringView child)
{
    const Ranks& all = AllRanks();
    const auto it = all.constFind(parent.toString());
    if (it == all.cend())
        return -1;
    return it->value(child.toString(), -1);
}

QString InSchemaOrder(QStringView parent, QStringList children)
{
    // Only WordprocessingML's own children have places; extensions (w14:shadow) follow them.
    const auto rank = [&](const QString& xml) {
        const QStringView tag = TagName(xml);
        const int r = tag.startsWith(u"w:") ? SchemaRank(parent, tag.mid(2)) : -1;
        return r < 0 ? INT_MAX : r;
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
    return children.join(QString());
}

QString XmlFault(const pugi::xml_document& doc)
{
    int roots = 0;
    for (pugi::xml_node k : doc.children()) {
        if (k.type() == pugi::node_element)
            ++roots;
        else if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata)
            return QStringLiteral("根元素之外有文字");
    }
    if (roots != 1)
        return roots ? QStringLiteral("有不止一个根元素") : QStringLiteral("没有根元素");
    return Walk(doc, [](pugi::xml_node e, Scope& scope) { return ElementFault(e, scope); });
}

namespace {

// What is wrong with a part's bytes: encoding, characters, references, XML, names.
QString CheckPart(const QByteArray& bytes, pugi::xml_document* parsed, unsigned options)
{
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16) {
        // Checked in place first, since decoding a whole part copies it; the decoder has the
        // last word (it lets an unfinished sequence at the very end pass).
        if (!bytes.isValidUtf8()) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            (void)QString(utf8(bytes));
            if (utf8.hasError())
                return QStringLiteral("文字编码已损坏");
        }
        if (HasControl(bytes.constData(), bytes.size()))
            return QStringLiteral("含有 XML 不允许的控制字符");
        if (const qsizetype at = UndefinedReference(bytes); at >= 0)
            return QStringLiteral("含有未定义的实体引用（第 %1 行）").arg(bytes.left(at).count('\n') + 1);
    }
    // How text is kept changes no element, and the walk sees only elements.
    pugi::xml_document own;
    pugi::xml_document& doc = parsed ? *parsed : own;
    const pugi::xml_parse_result r =
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), parsed ? options : pugi::parse_default);
    if (!r)
        return ParseFault(r, bytes);
    return XmlFault(doc);
}

// Parts found sound lately, by size and a hash under a seed of this process's own: a
// composition reads the same styles, settings and relationships in every question it inserts.
class SoundParts
{
public:
    bool known(const QByteArray& bytes)
    {
        const Key k = keyOf(bytes);
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::find(keys_.begin(), keys_.end(), k) != keys_.end();
    }
    void add(const QByteArray& bytes)
    {
        const Key k = keyOf(bytes);
        const std::lock_guard<std::mutex> lock(mutex_);
        keys_[next_++ % keys_.size()] = k;
    }

private:
    struct Key
    {
        qsizetype size = -1;
        size_t hash = 0;
        bool operator==(const Key&) const = default;
    };
    Key keyOf(const QByteArray& bytes) const
    {
        return {bytes.size(), qHashBits(bytes.constData(), size_t(bytes.size()), seed_)};
    }
    const size_t seed_ = size_t(QRandomGenerator::system()->generate64());
    std::mutex mutex_;
    std::array<Key, 64> keys_{};
    size_t next_ = 0;
};

SoundParts& Sound()
{
    static SoundParts parts;
    return parts;
}

} // namespace

QString XmlFault(const QByteArray& bytes, pugi::xml_document* parsed, unsigned options)
{
    // Only the parts documents share are remembered: a main part is each document's own.
    if (parsed || bytes.isEmpty())
        return CheckPart(bytes, parsed, options);
    if (Sound().known(bytes))
        return {};
    QString fault = CheckPart(bytes, nullptr, options);
    if (fault.isEmpty())
        Sound().add(bytes);
    return fault;
}

QString OrderFault(const pugi::xml_document& doc)
{
    const Ranks& all = AllRanks();
    return Walk(doc, [&](pugi::xml_node e, Scope& scope) -> QString {
        const char* bad = nullptr;
        Bind(e, scope, &bad);
        if (!InW(e.name(), scope))
            return {};
        const auto it = all.constFind(LocalOf(QString::fromUtf8(e.name())).toString());
        if (it == all.cend())
            return {};
        int last = -1;
        const char* lastName = "";
        for (pugi::xml_node k = FirstElement(e); k; k = NextElement(k)) {
            if (!InW(k.name(), scope))
                continue;
            const int r = it->value(LocalOf(QString::fromUtf8(k.name())).toString(), -1);
            if (r < 0)
                continue;
            if (r < last)
                return QStringLiteral("%1: %2 after %3")
                    .arg(QString::fromUtf8(e.name()), QString::fromUtf8(k.name()),
                         QString::fromUtf8(lastName));
            last = r;
            lastName = k.name();
        }
        return {};
    });
}

namespace {

// The prefixes Word and LibreOffice write, bound as they bind them.
const char* const kOfficePrefixes[][2] = {
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"dgm", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"a14", "http://schemas.microsoft.com/office/drawing/2010/main"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"cx", "http://schemas.microsoft.com/office/drawing/2014/chartex"},
    {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
    {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
    {"aink", "http://schemas.microsoft.com/office/drawing/2016/ink"},
    {"am3d", "http://schemas.microsoft.com/office/drawing/2017/model3d"},
    {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
    {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
    {"oel", "http://schemas.microsoft.com/office/2019/extlst"},
};

// The prefixes the XML may use, in one pass: before the colon of each name after "<" or a
// space, and those a choice requires. Text that looks like a name adds a prefix no harm.
QSet<QString> UsedPrefixes(QStringView xml)
{
    // A part uses a handful of prefixes: a short list spares a string for every element.
    std::vector<QStringView> seen;
    const qsizetype n = xml.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = xml[i].unicode();
        if (c != '<' && c != ' ')
            continue;
        const auto nameChar = [](QChar ch) {
            const char16_t u = ch.unicode();
            if (u < 0x80)
                return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       u == '_' || u == '-';
            return ch.isLetterOrNumber();
        };
        qsizetype e = i + 1;
        while (e < n && e - i <= 16 && nameChar(xml[e]))
            ++e;
        if (e < n && e > i + 1 && xml[e] == ':') {
            const QStringView prefix = xml.mid(i + 1, e - i - 1);
            if (std::find(seen.begin(), seen.end(), prefix) == seen.end())
                seen.push_back(prefix);
        }
    }
    QSet<QString> used;
    for (QStringView p : seen)
        used.insert(p.toString());
    static const QRegularExpression kRequires(QStringLiteral("Requires=\"([^\"]*)\""));
    if (!xml.contains(u"Requires=\""))
        return used;
    for (const QRegularExpressionMatch& m : kRequires.globalMatch(xml))
        for (const QString& p : m.captured(1).split(' ', Qt::SkipEmptyParts))
            used.insert(p);
    return used;
}

} // namespace

QMap<QString, QString> DeclaredPrefixes(const QString& tag)
{
    QMap<QString, QString> out;
    pugi::xml_document d;
    const QByteArray x =
        (tag.endsWith(QLatin1String("/>")) ? tag : QString(tag).replace(tag.size() - 1, 1, "/>")).toUtf8();
    if (!tag.endsWith('>') || !d.load_buffer(x.constData(), size_t(x.size())))
        return out;
    for (pugi::xml_attribute a : d.document_element().attributes())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0)
            out.insert(QString::fromUtf8(a.name() + 6), QString::fromUtf8(a.value()));
    return out;
}

QString DeclaringPrefixesUsed(const QString& root, QStringView xml, const QMap<QString, QString>& more)
{
    QMap<QString, QString> known = more;
    for (const auto& [prefix, uri] : kOfficePrefixes)
        known.insert(QString::fromLatin1(prefix), QString::fromLatin1(uri));
    QString added;
    const QSet<QString> used = UsedPrefixes(xml);
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        if (used.contains(it.key()) && !root.contains(QString(" xmlns:" + it.key() + '=')))
            added += " xmlns:" + it.key() + "=\"" + EscapeAttr(it.value()) + '"';
    if (added.isEmpty())
        return root;
    const qsizetype end = root.endsWith(QLatin1String("/>")) ? root.size() - 2 : root.size() - 1;
    return root.left(end) + added + root.mid(end);
}

bool CheckingWrittenXml()
{
    static const bool on = qEnvironmentVariableIsSet("QB_CHECK_WRITTEN_XML");
    return on;
}

void CheckWrittenPart(const QString& part, const QByteArray& bytes)
{
    const QString lower = part.toLower();
    if (!lower.endsWith(".xml") && !lower.endsWith(".rels"))
        return;
    QString fault = XmlFault(bytes);
    if (fault.isEmpty()) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        fault = OrderFault(doc);
    }
    if (!fault.isEmpty())
        qFatal("written part %s: %s", qPrintable(part), qPrintable(fault));
}

} // namespace word
