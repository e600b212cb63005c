#include "platform/word/model.h"
#include "platform/word/lazybody.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace word {

int FieldTypeOfCode(const QString& code)
{
    static const QMap<QString, int> types = {
        {"REF", wdFieldRef},
        {"XE", wdFieldIndexEntry},
        {"SEQ", wdFieldSequence},
        {"TOC", wdFieldTOC},
        {"NUMPAGES", wdFieldNumPages},
        {"DATE", wdFieldDate},
        {"TIME", wdFieldTime},
        {"PAGE", wdFieldPage},
        {"=", wdFieldExpression},
        {"QUOTE", wdFieldQuote},
        {"PAGEREF", wdFieldPageRef},
        {"EQ", wdFieldFormula},
        {"MACROBUTTON", wdFieldMacroButton},
        {"AUTONUMOUT", wdFieldAutoNumOutline},
        {"AUTONUMLGL", wdFieldAutoNumLegal},
        {"AUTONUM", wdFieldAutoNum},
        {"LINK", wdFieldLink},
        {"SYMBOL", wdFieldSymbol},
        {"EMBED", wdFieldEmbed},
        {"MERGEFIELD", wdFieldMergeField},
        {"INCLUDEPICTURE", wdFieldIncludePicture},
        {"HYPERLINK", wdFieldHyperlink},
        {"LISTNUM", wdFieldListNum},
    };
    const QString t = code.trimmed();
    if (t.startsWith('='))
        return wdFieldExpression;
    qsizetype end = 0;
    while (end < t.size() && !t[end].isSpace() && t[end] != '\\')
        ++end;
    return types.value(t.left(end).toUpper(), wdFieldEmpty);
}

QString ChineseNum3(int n)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    if (n <= 0)
        return QString::number(n);
    if (n >= 10000)
        return QString::number(n);
    static const QString units[] = {QString(), QStringLiteral("十"), QStringLiteral("百"),
                                    QStringLiteral("千")};
    QString out;
    bool zero = false;
    for (int u = 3; u >= 0; --u) {
        int p = 1;
        for (int i = 0; i < u; ++i)
            p *= 10;
        const int d = (n / p) % 10;
        if (d == 0) {
            if (!out.isEmpty())
                zero = true;
            continue;
        }
        if (zero)
            out += digits[0];
        zero = false;
        if (!(d == 1 && u == 1 && out.isEmpty())) // 十一, not 一十一
            out += digits[d];
        out += units[u];
    }
    return out;
}

QVariant BodyDocument::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("qbw")) {
        const int id = name.path().mid(1).toInt();
        const QImage img = model_->objectImage(id);
        if (!img.isNull())
            return img;
        // A framed box with what the object is (formats such as WMF have no decoder here).
        const ObjectData od = model_->objects.value(id);
        QSize px = (od.size * 96 / 72).toSize();
        if (px.width() < 8 || px.height() < 8 || px.width() > 4000 || px.height() > 4000)
            px = QSize(48, 24);
        QImage box(px, QImage::Format_ARGB32_Premultiplied);
        box.fill(QColor(0xf4, 0xf4, 0xf4));
        QPainter p(&box);
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        p.drawRect(box.rect().adjusted(0, 0, -1, -1));
        if (!od.label.isEmpty()) {
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawText(box.rect(), Qt::AlignCenter, od.label);
        }
        return box;
    }
    return QTextDocument::loadResource(type, name);
}

namespace {

// The font of an empty document.
const QFont& EmptyFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Times New Roman"));
        f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
        f.setPointSizeF(10.5);
        return f;
    }();
    return font;
}

} // namespace

DocModel::DocModel() = default;

void DocModel::makeBody()
{
    body_ = std::make_unique<BodyDocument>(this);
    body_->setDefaultFont(font_);
}

void DocModel::setDefaultFont(const QFont& f)
{
    font_ = f;
    if (body_)
        body_->setDefaultFont(f);
}
DocModel::~DocModel() = default;

void DocModel::build()
{
    const std::function<void()> f = std::move(buildBody_);
    buildBody_ = nullptr;
    copyBody = nullptr;
    lazy.reset();
    f();
}

void DocModel::whenBuilt(std::function<void()> f)
{
    if (!buildBody_)
        return f();
    buildBody_ = [first = std::move(buildBody_), then = std::move(f)] {
        first();
        then();
    };
}

QString DocModel::ResolveTarget(const QString& folder, const QString& target)
{
    if (target.startsWith('/'))
        return target.mid(1);
    // Most targets name a part below the folder plainly.
    const auto plain = [](const QString& p) {
        return !p.startsWith(u'.') && !p.startsWith(u'/') && !p.endsWith(u'/') &&
               !p.contains(QLatin1String("/.")) && !p.contains(QLatin1String("//"));
    };
    if (!target.isEmpty() && plain(target) && (folder.isEmpty() || plain(folder)))
        return folder.isEmpty() ? target : folder + u'/' + target;
    QStringList out = folder.split('/', Qt::SkipEmptyParts);
    for (const QString& seg : target.split('/', Qt::SkipEmptyParts)) {
        if (seg == "..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (seg != ".") {
            out << seg;
        }
    }
    return out.join('/');
}

QImage DecodePicture(const QByteArray& bytes, QByteArray* format)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    reader.setAllocationLimit(256);
    const QSize s = reader.size();
    if (format)
        *format = reader.format().toLower();
    if (!s.isValid() || s.isEmpty() || qint64(s.width()) * s.height() > kMaxPreviewPixels)
        return {};
    return reader.read();
}

QImage DocModel::objectImage(int objId)
{
    if (auto it = imageCache_.find(objId); it != imageCache_.end())
        return *it;
    QImage img;
    const ObjectData od = objects.value(objId);
    if (!od.eqCode.isEmpty() || !od.linear.isEmpty()) {
        QFont f = defaultFont();
        img = od.eqCode.isEmpty() ? RenderLinear(od.linear, f) : RenderEq(od.eqCode, f);
        imageCache_.insert(objId, img);
        return img;
    }
    const QByteArray bytes = parts.value(od.mediaPart);
    if (!bytes.isEmpty())
        img = DecodePicture(bytes);
    imageCache_.insert(objId, img);
    return img;
}

QSize DocModel::objectImageSize(int objId)
{
    if (auto it = imageCache_.find(objId); it != imageCache_.end())
        return it->size();
    const ObjectData od = objects.value(objId);
    if (od.eqCode.isEmpty() && od.linear.isEmpty())
        return objectImage(objId).size();
    const QFont f = defaultFont();
    return od.eqCode.isEmpty() ? LinearSize(od.linear, f) : EqSize(od.eqCode, f);
}

// The parts of an empty document, made once and shared by every document made empty.
static const QMap<QString, QByteArray>& EmptyParts()
{
    static const QMap<QString, QByteArray> parts = [] {
        QMap<QString, QByteArray> parts;
        parts["[Content_Types].xml"] =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Default Extension="png" ContentType="image/png"/>)"
            R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)"
            R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
            R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
            R"(</Types>)";
        parts["_rels/.rels"] =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
            R"(</Relationships>)";
        parts["word/_rels/document.xml.rels"] =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
            R"(</Relationships>)";
        parts["word/styles.xml"] =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
            R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="宋体" w:cs="Times New Roman"/>)"
            R"(<w:kern w:val="2"/><w:sz w:val="21"/><w:szCs w:val="22"/><w:lang w:val="en-US" w:eastAsia="zh-CN" w:bidi="ar-SA"/></w:rPr></w:rPrDefault>)"
            R"(<w:pPrDefault/></w:docDefaults>)"
            R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:qFormat/><w:pPr><w:widowControl w:val="0"/><w:jc w:val="both"/></w:pPr></w:style>)"
            R"(<w:style w:type="character" w:default="1" w:styleId="a0"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/><w:unhideWhenUsed/></w:style>)"
            R"(<w:style w:type="table" w:default="1" w:styleId="a1"><w:name w:val="Normal Table"/><w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/>)"
            R"(<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
            R"(</w:styles>)";
        return parts;
    }();
    return parts;
}

void DocModel::makeEmpty()
{
    parts = EmptyParts();
    documentRoot.clear();
    bodyTailXml.clear();
    sectPrXml.clear();
    rels = {{"rId1", "word/styles.xml"}};
    relTypes = {{"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"}};
    headersFooters.clear();
    pageSetup = PageLayout();
    bookmarks.clear();
    objects.clear();
    imageCache_.clear();
    nextFree_.clear();
    rels_ = types_ = GrowingPart();
    overrides_.clear();
    defaults_.clear();
    buildBody_ = nullptr;
    lazy.reset();
    lazyChanged = false;
    if (body_)
        body_->clear();
    setDefaultFont(EmptyFont());
}

static QByteArray PrintDoc(const pugi::xml_document& d)
{
    std::ostringstream os;
    d.save(os, "", pugi::format_raw);
    return QByteArray::fromStdString(os.str());
}

namespace {

constexpr const char* kContentTypes = "[Content_Types].xml";

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the end tag of the root named `root` starts, when only white space follows it; -1 when
// something else ends the part (a comment, a root that closes itself).
qsizetype EndTagAt(const QByteArray& b, const char* root)
{
    qsizetype e = b.size();
    while (e > 0 && IsXmlSpace(b[e - 1]))
        --e;
    if (e == 0 || b[e - 1] != '>')
        return -1;
    --e;
    while (e > 0 && IsXmlSpace(b[e - 1]))
        --e;
    const qsizetype n = qsizetype(std::strlen(root));
    if (e < n + 2 || std::memcmp(b.constData() + e - n, root, size_t(n)) != 0 || b[e - n - 1] != '/' ||
        b[e - n - 2] != '<')
        return -1;
    return e - n - 2;
}

// Whether bytes written in UTF-8 may stand in the part: it declares no other encoding.
bool TakesUtf8(const QByteArray& b)
{
    if (!b.startsWith("<?xml") && !b.startsWith("\xEF\xBB\xBF<?xml"))
        return !b.startsWith("\xFF\xFE") && !b.startsWith("\xFE\xFF");
    const qsizetype end = b.indexOf("?>");
    if (end < 0)
        return false;
    const QByteArray decl = b.left(end);
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return true;
    qsizetype q = at;
    while (q < decl.size() && decl[q] != '"' && decl[q] != '\'')
        ++q;
    const qsizetype q2 = q < decl.size() ? decl.indexOf(decl[q], q + 1) : -1;
    return q2 > q && decl.mid(q + 1, q2 - q - 1).toLower() == "utf-8";
}

const char* LocalOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

} // namespace

void DocModel::refresh(GrowingPart& g, const QString& part) const
{
    const QByteArray now = parts.value(part);
    if (g.current(part, now))
        return;
    g = GrowingPart();
    g.name = part;
    g.seen = now;
    const bool types = &g == &types_;
    if (types) {
        overrides_.clear();
        defaults_.clear();
    }
    pugi::xml_document d;
    g.parsed = !now.isEmpty() && d.load_buffer(now.constData(), size_t(now.size()));
    if (!g.parsed)
        return;
    const pugi::xml_node root = d.document_element();
    const char* name = root.name();
    const char* colon = std::strchr(name, ':');
    g.prefix = colon ? QByteArray(name, colon - name + 1) : QByteArray();
    g.close = TakesUtf8(now) ? EndTagAt(now, name) : -1;
    if (!types)
        return;
    // The first override of a part counts, and the last default of an extension.
    for (pugi::xml_node n : root.children()) {
        const char* local = LocalOf(n.name());
        if (std::strcmp(local, "Override") == 0) {
            const QString p = QString::fromUtf8(n.attribute("PartName").value());
            if (!overrides_.contains(p))
                overrides_.insert(p, QString::fromUtf8(n.attribute("ContentType").value()));
        } else if (std::strcmp(local, "Default") == 0) {
            defaults_.insert(QString::fromUtf8(n.attribute("Extension").value()).toLower(),
                             QString::fromUtf8(n.attribute("ContentType").value()));
        }
    }
}

void DocModel::addToPart(GrowingPart& g, const QString& part, const char* element,
                         const std::vector<std::pair<const char*, QString>>& attrs)
{
    refresh(g, part);
    const QByteArray name = g.prefix + element;
    if (g.close >= 0) {
        QByteArray el = '<' + name;
        for (const auto& [attr, value] : attrs)
            el += ' ' + QByteArray(attr) + "=\"" + EscapeAttr(value).toUtf8() + '"';
        el += "/>";
        // Let go of the bytes first, so that they grow where they are.
        g.seen = QByteArray();
        QByteArray& bytes = parts[part];
        bytes.insert(g.close, el);
        g.close += el.size();
        g.seen = bytes;
        return;
    }
    pugi::xml_document d;
    const QByteArray bytes = parts.value(part);
    d.load_buffer(bytes.constData(), size_t(bytes.size()));
    pugi::xml_node n = d.document_element().append_child(name.constData());
    for (const auto& [attr, value] : attrs)
        n.append_attribute(attr) = value.toUtf8().constData();
    parts[part] = PrintDoc(d);
    refresh(g, part);
}

QString DocModel::addRelationship(const QString& type, const QString& part, bool external)
{
    const qsizetype slash = documentPart.lastIndexOf('/');
    const QString dir = documentPart.left(slash + 1);
    const QString relsPart = dir + "_rels/" + documentPart.mid(slash + 1) + ".rels";
    refresh(rels_, relsPart);
    if (!rels_.parsed)
        parts[relsPart] = "<?xml version=\"1.0\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "</Relationships>";
    int n = int(rels.size()) + 1;
    QString id;
    do
        id = QStringLiteral("rIdQb%1").arg(n++);
    while (rels.contains(id));
    // Targets are relative to the main part's folder.
    QString target = part;
    if (!external)
        target = target.startsWith(dir) ? target.mid(dir.size()) : '/' + target;
    std::vector<std::pair<const char*, QString>> attrs = {{"Id", id}, {"Type", type}, {"Target", target}};
    if (external)
        attrs.push_back({"TargetMode", QStringLiteral("External")});
    addToPart(rels_, relsPart, "Relationship", attrs);
    rels[id] = external ? "external:" + part : part;
    relTypes[id] = type;
    return id;
}

QString DocModel::contentTypeOf(const QString& part) const
{
    refresh(types_, kContentTypes);
    if (!types_.parsed)
        return {};
    if (const auto it = overrides_.constFind('/' + part); it != overrides_.cend())
        return *it;
    return defaults_.value(part.section('.', -1).toLower());
}

void DocModel::addContentType(const QString& part, const QString& type)
{
    if (type.isEmpty() || contentTypeOf(part) == type || !types_.parsed)
        return;
    const QString name = '/' + part;
    if (!overrides_.contains(name)) {
        addToPart(types_, kContentTypes, "Override", {{"PartName", name}, {"ContentType", type}});
        overrides_.insert(name, type);
        return;
    }
    // A part named already takes the new type in its own entry: a second would make the
    // package unreadable.
    pugi::xml_document d;
    const QByteArray bytes = parts.value(kContentTypes);
    d.load_buffer(bytes.constData(), size_t(bytes.size()));
    for (pugi::xml_node n : d.document_element().children())
        if (std::strcmp(LocalOf(n.name()), "Override") == 0 &&
            name == QString::fromUtf8(n.attribute("PartName").value())) {
            n.attribute("ContentType").set_value(type.toUtf8().constData());
            break;
        }
    parts[kContentTypes] = PrintDoc(d);
}

QString DocModel::freePartName(const QString& folder, const QString& stem, const QString& ext) const
{
    const QString head = folder + u'/' + stem, tail = u'.' + ext;
    // The names below the last one given were taken then; the search goes on from there
    // unless parts went away since.
    NextFree& next = nextFree_[head + u'\n' + tail];
    int n = parts.size() >= next.parts ? next.n : 1;
    for (;; ++n) {
        QString p = head + QString::number(n) + tail;
        if (!parts.contains(p)) {
            next = {n, parts.size()};
            return p;
        }
    }
}

} // namespace word
