// Reading a .docx package into the model.
#include "platform/word/carry.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/lazybody.h"
#include "platform/word/omml.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapexml.h"
#include "platform/word/xmlrules.h"
#include "platform/word/xmlutil.h"

#include <QTextBlock>
#include <QTextTable>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libdeflate.h>
#include <pugixml.hpp>
#include <zip.h>

namespace word {

FileKind SniffContent(const QByteArray& head)
{
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Zip;
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return FileKind::LegacyDoc;
    return FileKind::Other;
}

namespace {

quint16 U16(const uchar* p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 U32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The common package read without libzip, which looks up the time zone for every entry's date:
// one disk, no ZIP64, stored or deflated parts with UTF-8 names, everything where the directory
// says and of the size it says. False, with `parts` untouched, for anything else, which libzip
// then reads or refuses as it always has.
bool ReadPlainZip(const QByteArray& data, QMap<QString, QByteArray>& parts, qint64 maxTotal)
{
    const auto* const d = reinterpret_cast<const uchar*>(data.constData());
    const quint64 size = quint64(data.size());
    constexpr quint64 kEnd = 22, kCentral = 46, kLocal = 30;
    if (size < kEnd)
        return false;
    // The end record, with the comment reaching exactly to the end of the data.
    quint64 end = size - kEnd + 1;
    bool found = false;
    while (end-- > 0 && size - end <= kEnd + 0xFFFF)
        if (U32(d + end) == 0x06054b50 && end + kEnd + U16(d + end + 20) == size) {
            found = true;
            break;
        }
    if (!found || U16(d + end + 4) || U16(d + end + 6) || U16(d + end + 8) != U16(d + end + 10))
        return false;
    const quint64 count = U16(d + end + 10), dirSize = U32(d + end + 12), dirAt = U32(d + end + 16);
    if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirAt == 0xFFFFFFFF || count > quint64(kMaxParts) ||
        dirAt + dirSize != end)
        return false;
    struct Entry
    {
        QString name;
        quint64 at, packed, unpacked;
        quint32 crc;
        quint16 method;
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    quint64 p = dirAt;
    for (quint64 i = 0; i < count; ++i) {
        if (p + kCentral > end || U32(d + p) != 0x02014b50)
            return false;
        const quint16 flags = U16(d + p + 8), method = U16(d + p + 10);
        const quint64 nameLen = U16(d + p + 28), extraLen = U16(d + p + 30), commentLen = U16(d + p + 32);
        const quint64 next = p + kCentral + nameLen + extraLen + commentLen;
        if ((flags & 1) || (method != 0 && method != 8) || U16(d + p + 34) || next > end)
            return false;
        // Extra fields well formed, and none that changes the name.
        for (quint64 e = p + kCentral + nameLen, stop = e + extraLen; e < stop;) {
            if (e + 4 > stop || e + 4 + U16(d + e + 2) > stop || U16(d + e) == 0x7075)
                return false;
            e += 4 + U16(d + e + 2);
        }
        const auto* name = reinterpret_cast<const char*>(d + p + kCentral);
        const QByteArrayView raw(name, qsizetype(nameLen));
        if (raw.contains('\0') || !raw.isValidUtf8())
            return false;
        entries.push_back({QString::fromUtf8(raw), U32(d + p + 42), U32(d + p + 20), U32(d + p + 24),
                           U32(d + p + 16), method});
        p = next;
    }
    if (p != end)
        return false;
    QMap<QString, QByteArray> out;
    qint64 total = 0;
    struct Free
    {
        void operator()(libdeflate_decompressor* z) const { libdeflate_free_decompressor(z); }
    };
    std::unique_ptr<libdeflate_decompressor, Free> inflater;
    for (const Entry& e : entries) {
        if (e.name.endsWith('/'))
            continue;
        if (qint64(e.unpacked) > kMaxPartSize || (total += qint64(e.unpacked)) > maxTotal)
            return false;
        if (e.at + kLocal > size || U32(d + e.at) != 0x04034b50)
            return false;
        const quint64 from = e.at + kLocal + U16(d + e.at + 26) + U16(d + e.at + 28);
        if (from > size || e.packed > size - from)
            return false;
        QByteArray bytes(qsizetype(e.unpacked), Qt::Uninitialized);
        if (e.method == 0) {
            if (e.packed != e.unpacked)
                return false;
            std::memcpy(bytes.data(), d + from, size_t(e.packed));
        } else {
            // The whole stream, giving exactly the size the directory names.
            if (!inflater)
                inflater.reset(libdeflate_alloc_decompressor());
            char spare;
            if (!inflater || libdeflate_deflate_decompress(inflater.get(), d + from, size_t(e.packed),
                                                           e.unpacked ? bytes.data() : &spare,
                                                           size_t(e.unpacked), nullptr) != LIBDEFLATE_SUCCESS)
                return false;
        }
        if (libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())) != e.crc)
            return false;
        out.insert(e.name.startsWith('/') ? e.name.mid(1) : e.name, bytes);
    }
    for (auto it = out.cbegin(); it != out.cend(); ++it)
        parts.insert(it.key(), it.value());
    return true;
}

} // namespace

bool ReadZip(const QByteArray& data, QMap<QString, QByteArray>& parts, QString* error, qint64 maxTotal)
{
    if (ReadPlainZip(data, parts, maxTotal))
        return true;
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &zerr);
    if (!src) {
        *error = QStringLiteral("文件不是有效的文档包");
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
    if (!za) {
        zip_source_free(src);
        *error = QStringLiteral("文件已损坏或不是有效的文档包");
        return false;
    }
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0 || n > kMaxParts) {
        ok = false;
        *error = QStringLiteral("文档包中的部件过多");
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith('/'))
            continue;
        if (qint64(st.size) > kMaxPartSize || (total += qint64(st.size)) > maxTotal) {
            ok = false;
            *error = QStringLiteral("文档包过大");
            break;
        }
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf) {
            ok = false;
            break;
        }
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        qint64 got = 0;
        while (got < qint64(st.size)) {
            const zip_int64_t r = zip_fread(zf, bytes.data() + got, zip_uint64_t(st.size - got));
            if (r <= 0)
                break;
            got += r;
        }
        char extra;
        const bool more = zip_fread(zf, &extra, 1) > 0;
        zip_fclose(zf);
        if (got != qint64(st.size) || more) {
            ok = false;
            break;
        }
        parts.insert(name.startsWith('/') ? name.mid(1) : name, bytes);
    }
    zip_close(za);
    if (!ok && error->isEmpty())
        *error = QStringLiteral("文件已损坏或不是有效的文档包");
    return ok;
}

namespace {

// Relationship id → target; `types` gets every child's id and type, in their order.
QMap<QString, QString> ReadRels(const QByteArray& bytes, const QString& baseDir,
                                std::vector<std::pair<QString, QString>>* types = nullptr)
{
    QMap<QString, QString> out;
    pugi::xml_document d;
    if (!d.load_buffer(bytes.constData(), size_t(bytes.size())))
        return out;
    for (pugi::xml_node r : d.document_element().children()) {
        if (types)
            types->emplace_back(QString::fromUtf8(r.attribute("Id").value()),
                                QString::fromUtf8(r.attribute("Type").value()));
        if (LocalName(r) != "Relationship")
            continue;
        const QString target = QString::fromUtf8(r.attribute("Target").value());
        if (QString::fromUtf8(r.attribute("TargetMode").value()) == "External")
            out.insert(QString::fromUtf8(r.attribute("Id").value()), "external:" + target);
        else
            out.insert(QString::fromUtf8(r.attribute("Id").value()),
                       DocModel::ResolveTarget(baseDir, target));
    }
    return out;
}

QString RelsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf('/');
    return part.left(slash + 1) + "_rels/" + part.mid(slash + 1) + ".rels";
}

double Num(pugi::xml_node n, const char* attr, double dflt = 0)
{
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        return dflt;
    // Plain decimal numbers, nearly all there are, without making a string of them first.
    const char* text = a.value();
    const char* end = text + std::strlen(text);
    double v = 0;
    if (const auto [at, ec] = std::from_chars(text, end, v);
        ec == std::errc() && at == end && std::isfinite(v))
        return v;
    bool ok = false;
    v = QString::fromUtf8(text).toDouble(&ok);
    return ok ? v : dflt;
}

// A whole number from an attribute, held to [lo, hi]: a huge value must not overflow.
int Int(pugi::xml_node n, const char* attr, int dflt, int lo = -1'000'000'000, int hi = 1'000'000'000)
{
    const double v = Num(n, attr, dflt);
    return v == v ? int(std::clamp(v, double(lo), double(hi))) : dflt;
}

// The attributes of an element other than w:val, as they stand in a tag.
QString OtherAttributes(pugi::xml_node n)
{
    QString rest;
    for (pugi::xml_attribute a : n.attributes())
        if (QByteArray(a.name()) != "w:val")
            rest +=
                ' ' + QString::fromUtf8(a.name()) + "=\"" + EscapeAttr(QString::fromUtf8(a.value())) + '"';
    return rest;
}

class Reader
{
public:
    Reader(DocModel& m) : m_(m) {}

    DocModel& m_;
    QMap<QString, QString> rels; // of the part being read
    QStringList pendingLead;     // unknown paragraph children waiting for the next run

    struct OpenField
    {
        int id;
        QString code;
        bool inResult = false;
        bool any = false;
        QTextCharFormat codeFormat; // an EQ result is drawn again from the code, in the code's format
    };
    std::vector<OpenField> fields;
    QMap<QString, QPair<QString, int>> openBookmarks; // id → name, start
    struct Closed
    {
        QString name;
        int start, end;
    };
    std::vector<Closed> closedBookmarks; // made into tracked ranges once the text stands
    QTextCharFormat linkFmt;             // hyperlink props while inside one
    // The body's reader numbers AUTONUM and LISTNUM fields as it reads them. A number's result
    // that is only text in one paragraph is held back until the field ends: a result that is
    // not the number is then written as the number, as rendering after reading would write it,
    // instead of being written and replaced.
    FieldNumbers* numbers = nullptr;
    bool holding = false;
    std::vector<std::pair<QString, QTextCharFormat>> held;
    void release(QTextCursor& c)
    {
        if (!holding)
            return;
        holding = false;
        for (const auto& [text, f] : held)
            c.insertText(text, f);
        held.clear();
    }
    // The end of a numbered field: its result as held, or the number in the first run's format.
    void endNumbered(QTextCursor& c, const OpenField& of, bool simple)
    {
        const QString code = of.code.trimmed();
        const int type = FieldTypeOfCode(code);
        if (!numbers || !FieldNumbers::Numbered(type))
            return;
        const QString want = numbers->next(type, code);
        if (!holding || held.empty() || simple)
            return release(c);
        QString got;
        for (const auto& run : held)
            got += run.first;
        if (got == want)
            return release(c);
        QTextCharFormat f = DocImpl::PlainFormat(held.front().second);
        f.setProperty(P_FieldId, of.id);
        f.setProperty(P_FieldCode, code);
        holding = false;
        held.clear();
        c.insertText(want, f);
    }
    int simpleField = 0;
    QString simpleCode;
    bool simpleAny = false;

    void readCharFormat(pugi::xml_node rPr, QTextCharFormat& f)
    {
        QStringList extra;
        for (pugi::xml_node c : rPr.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const QByteArray n = c.name();
            if (n == "w:rFonts") {
                QString rest;
                for (pugi::xml_attribute a : c.attributes()) {
                    const QByteArray an = a.name();
                    const QString v = QString::fromUtf8(a.value());
                    if (an == "w:ascii")
                        f.setProperty(P_AsciiFont, v);
                    else if (an == "w:hAnsi")
                        f.setProperty(P_HAnsiFont, v);
                    else if (an == "w:eastAsia")
                        f.setProperty(P_EastAsiaFont, v);
                    else
                        rest += ' ' + QString::fromUtf8(an) + "=\"" + EscapeAttr(v) + '"';
                }
                if (!rest.isEmpty())
                    f.setProperty(P_RFontsExtra, rest);
            } else if (n == "w:b") {
                f.setFontWeight(OnOff(c) ? QFont::Bold : QFont::Normal);
            } else if (n == "w:i") {
                f.setFontItalic(OnOff(c));
            } else if (n == "w:u") {
                const QString v = QString::fromUtf8(c.attribute("w:val").value());
                f.setProperty(P_Underline, v.isEmpty() ? QStringLiteral("single") : v);
                f.setFontUnderline(v != "none");
                if (const QString rest = OtherAttributes(c); !rest.isEmpty())
                    f.setProperty(P_UnderlineXtra, rest);
            } else if (n == "w:color") {
                const QString v = QString::fromUtf8(c.attribute("w:val").value());
                f.setProperty(P_Color, v);
                if (const QString rest = OtherAttributes(c); !rest.isEmpty())
                    f.setProperty(P_ColorXtra, rest);
                if (v.size() == 6 && v != "auto") {
                    const QColor col(QStringLiteral("#") + v);
                    if (col.isValid())
                        f.setForeground(col);
                }
            } else if (n == "w:sz") {
                const double hp = Num(c, "w:val", 0);
                if (hp > 0 && hp < 3300)
                    f.setFontPointSize(hp / 2);
            } else if (n == "w:vertAlign") {
                const QByteArray v = c.attribute("w:val").value();
                if (v == "superscript")
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                else if (v == "subscript")
                    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                else
                    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
            } else if (n == "w:position") {
                f.setProperty(P_Position, Int(c, "w:val", 0));
            } else if (n == "w:vanish") {
                if (OnOff(c))
                    f.setProperty(P_Hidden, true);
            } else {
                extra << NodeXml(c);
            }
        }
        if (!extra.isEmpty())
            f.setProperty(P_RunXml, extra);
        ApplyDisplayFonts(f);
    }

    void readBlockFormat(pugi::xml_node pPr, QTextBlockFormat& bf, QTextCharFormat& markFmt)
    {
        QStringList extra;
        for (pugi::xml_node c : pPr.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const QByteArray n = c.name();
            if (n == "w:jc") {
                const QString v = QString::fromUtf8(c.attribute("w:val").value());
                bf.setProperty(P_Jc, v);
                bf.setAlignment(AlignmentOfJc(v));
            } else if (n == "w:pStyle") {
                bf.setProperty(P_PStyle, QString::fromUtf8(c.attribute("w:val").value()));
            } else if (n == "w:ind") {
                QString raw;
                for (pugi::xml_attribute a : c.attributes())
                    raw += ' ' + QString::fromUtf8(a.name()) + "=\"" +
                           EscapeAttr(QString::fromUtf8(a.value())) + '"';
                bf.setProperty(P_IndXtra, raw);
                const double left = Num(c, "w:left", Num(c, "w:start", 0)) / 20;
                const double right = Num(c, "w:right", Num(c, "w:end", 0)) / 20;
                double first = Num(c, "w:firstLine", 0) / 20;
                if (c.attribute("w:hanging"))
                    first = -Num(c, "w:hanging", 0) / 20;
                const auto setChars = [&](const char* a, Prop p) {
                    if (c.attribute(a))
                        bf.setProperty(p, Int(c, a, 0));
                };
                setChars("w:leftChars", P_LeftChars);
                setChars("w:rightChars", P_RightChars);
                setChars("w:firstLineChars", P_FirstLineChars);
                setChars("w:hangingChars", P_HangingChars);
                bf.setLeftMargin(left);
                bf.setRightMargin(right);
                bf.setTextIndent(first);
                ApplyCharIndents(bf);
                bf.setProperty(P_IndOrig, IndentKey(bf));
            } else if (n == "w:spacing") {
                QString raw;
                for (pugi::xml_attribute a : c.attributes())
                    raw += ' ' + QString::fromUtf8(a.name()) + "=\"" +
                           EscapeAttr(QString::fromUtf8(a.value())) + '"';
                bf.setProperty(P_SpacingXtra, raw);
                bf.setTopMargin(Num(c, "w:before", 0) / 20);
                bf.setBottomMargin(Num(c, "w:after", 0) / 20);
                if (c.attribute("w:beforeLines"))
                    bf.setProperty(P_BeforeLines, Int(c, "w:beforeLines", 0));
                if (c.attribute("w:afterLines"))
                    bf.setProperty(P_AfterLines, Int(c, "w:afterLines", 0));
                if (c.attribute("w:line")) {
                    const int line = Int(c, "w:line", 240);
                    const QString rule = QString::fromUtf8(c.attribute("w:lineRule").value());
                    bf.setProperty(P_Line, line);
                    bf.setProperty(P_LineRule, rule);
                    ApplyLineSpacing(bf, line, rule);
                }
                bf.setProperty(P_SpacingOrig, SpacingKey(bf));
            } else if (n == "w:rPr") {
                markFmt.setProperty(P_MarkRPrXml, NodeXml(c));
            } else {
                extra << NodeXml(c);
            }
        }
        if (!extra.isEmpty())
            bf.setProperty(P_PPrXml, extra);
    }

    void insertText(QTextCursor& c, const QString& text, QTextCharFormat f)
    {
        if (text.isEmpty())
            return;
        markField(f);
        if (!pendingLead.isEmpty()) {
            f.setProperty(P_LeadXml, pendingLead);
            pendingLead.clear();
        }
        if (holding) {
            held.emplace_back(text, f);
            return;
        }
        c.insertText(text, f);
    }

    // Field and link properties of what is inserted now.
    void markField(QTextCharFormat& f)
    {
        if (!fields.empty() && fields.front().inResult) {
            f.setProperty(P_FieldId, fields.front().id);
            f.setProperty(P_FieldCode, fields.front().code.trimmed());
            fields.front().any = true;
        } else if (simpleField) {
            f.setProperty(P_FieldId, simpleField);
            f.setProperty(P_FieldCode, simpleCode);
            f.setProperty(P_FieldSimple, true);
            simpleAny = true;
        }
        for (int p : {int(P_LinkId), int(P_LinkXml)})
            if (linkFmt.hasProperty(p))
                f.setProperty(p, linkFmt.property(p));
        if (linkFmt.hasProperty(P_LinkId)) {
            f.setAnchor(true);
            f.setAnchorHref(linkFmt.anchorHref());
        }
    }

    bool inCode() const { return !fields.empty() && !fields.front().inResult; }
    bool inEqResult() const
    {
        if (fields.empty())
            return simpleField && FieldTypeOfCode(simpleCode) == wdFieldFormula;
        return fields.front().inResult && FieldTypeOfCode(fields.front().code.trimmed()) == wdFieldFormula;
    }

    void insertObject(QTextCursor& c, ObjKind kind, pugi::xml_node n, QTextCharFormat f, const QString& media,
                      QSizeF size, const QString& linear = {})
    {
        release(c);
        const int id = m_.newObjectId();
        m_.objects.insert(id, ObjectData{media, size, {}, {}, {}});
        QTextImageFormat img;
        img.merge(f);
        img.setObjectType(QTextFormat::ImageObject);
        img.setName(QStringLiteral("qbw:/%1").arg(id));
        if (kind == Obj_Math) {
            // The view draws equations as their linear text.
            m_.objects[id].size = QSizeF();
            m_.objects[id].linear = linear.isEmpty() ? QStringLiteral("?") : linear;
            m_.objects[id].eqCode = MathToEqCode(OmmlToMath(NodeXml(n)));
        }
        if (size.width() > 0 && size.height() > 0 && size.width() < 20000 && size.height() < 20000) {
            img.setWidth(size.width() * 96 / 72);
            img.setHeight(size.height() * 96 / 72);
        } else if (media.isEmpty()) {
            img.setWidth(kind == Obj_Break ? 1 : 12);
            img.setHeight(12);
        }
        if (kind == Obj_Math) {
            const QSize pic = m_.objectImageSize(id);
            img.setWidth(pic.width());
            img.setHeight(pic.height());
            img.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        }
        img.setProperty(P_ObjKind, int(kind));
        img.setProperty(P_ObjXml, NodeXml(n));
        img.setProperty(P_ObjId, id);
        if (!linear.isEmpty())
            img.setProperty(P_ObjText, linear);
        QTextCharFormat cf = img;
        markField(cf);
        if (!pendingLead.isEmpty()) {
            cf.setProperty(P_LeadXml, pendingLead);
            pendingLead.clear();
        }
        c.insertText(QString(QChar::ObjectReplacementCharacter), cf);
    }

    // A floating shape: an anchor character that takes no room in the line and carries the
    // shape's XML; the view draws the shape itself.
    void insertAnchor(QTextCursor& c, pugi::xml_node n, const QTextCharFormat& f, const QString& media,
                      const ShapeData& shape)
    {
        insertObject(c, Obj_Anchor, n, f, media, QSizeF(shape.width, shape.height));
        MakeAnchorFormat(c, m_.lastObjectId());
    }

    // The whole choice and fallback stay with the shape read from them, written back while the
    // shape is not changed: readers without the choice draw the fallback.
    static void keepAlternate(QTextCursor& c, pugi::xml_node alternate)
    {
        QTextCursor a(c.document());
        a.setPosition(c.position() - 1);
        a.setPosition(c.position(), QTextCursor::KeepAnchor);
        QTextCharFormat keep;
        keep.setProperty(P_AltXml, NodeXml(alternate));
        keep.setProperty(P_AltChoice, a.charFormat().property(P_ObjXml));
        a.mergeCharFormat(keep);
    }

    QString mediaOf(pugi::xml_node n)
    {
        // a:blip r:embed in drawings, v:imagedata r:id in VML.
        pugi::xml_node blip = n.find_node([](pugi::xml_node x) { return LocalName(x) == "blip"; });
        QString id = QString::fromUtf8(blip.attribute("r:embed").value());
        if (id.isEmpty()) {
            pugi::xml_node im = n.find_node([](pugi::xml_node x) { return LocalName(x) == "imagedata"; });
            id = QString::fromUtf8(im.attribute("r:id").value());
        }
        const QString part = rels.value(id);
        return part.startsWith("external:") ? QString() : part;
    }

    static QSizeF VmlSize(pugi::xml_node n)
    {
        ShapeData s;
        ShapeFromInlineXml(NodeXml(n), s);
        return {s.width, s.height};
    }

    void readRun(pugi::xml_node r, QTextCursor& c)
    {
        QTextCharFormat f;
        if (pugi::xml_node rPr = r.child("w:rPr"))
            readCharFormat(rPr, f);
        if (inEqResult() && !fields.empty())
            f = fields.front().codeFormat;
        QString text;
        const auto flush = [&] {
            if (!text.isEmpty() && !inCode())
                insertText(c, text, f);
            text.clear();
        };
        for (pugi::xml_node k : r.children()) {
            if (k.type() != pugi::node_element)
                continue;
            const QByteArray n = k.name();
            if (n == "w:rPr" || n == "w:lastRenderedPageBreak") {
                continue;
            } else if (n == "w:t") {
                text += CleanText(QString::fromUtf8(k.child_value()));
            } else if (n == "w:tab" || n == "w:ptab") {
                text += '\t';
            } else if (n == "w:noBreakHyphen") {
                text += QChar(0x2011);
            } else if (n == "w:softHyphen") {
                text += QChar(0x00AD);
            } else if (n == "w:cr") {
                text += QChar::LineSeparator;
            } else if (n == "w:br") {
                const QByteArray type = k.attribute("w:type").value();
                if (type == "page" || type == "column") {
                    flush();
                    if (!inCode())
                        insertObject(c, Obj_Break, k, f, {}, {});
                } else {
                    text += QChar::LineSeparator;
                }
            } else if (n == "w:instrText") {
                if (!fields.empty() && !fields.front().inResult && fields.size() == 1) {
                    if (fields.front().code.trimmed().isEmpty())
                        fields.front().codeFormat = f;
                    fields.front().code += QString::fromUtf8(k.child_value());
                } else if (fields.size() > 1 && !fields.front().inResult)
                    fields.front().code += QString::fromUtf8(k.child_value());
            } else if (n == "w:fldChar") {
                flush();
                const QByteArray t = k.attribute("w:fldCharType").value();
                if (t == "begin") {
                    release(c);
                    if (fields.empty()) {
                        fields.push_back({m_.newFieldId(), {}, false, false, {}});
                    } else {
                        fields.push_back({0, {}, false, false, {}});
                    }
                } else if (t == "separate") {
                    if (fields.size() == 1) {
                        fields.front().inResult = true;
                        holding =
                            numbers && FieldNumbers::Numbered(FieldTypeOfCode(fields.front().code.trimmed()));
                    }
                } else if (t == "end" && !fields.empty()) {
                    if (fields.size() == 1) {
                        OpenField of = fields.front();
                        fields.clear();
                        endNumbered(c, of, false);
                        if (!of.any)
                            insertFieldPlaceholder(c, of.id, of.code.trimmed(), false, f);
                    } else {
                        fields.pop_back();
                    }
                }
            } else if (n == "w:delText" || n == "w:delInstrText") {
                continue;
            } else if (inCode()) {
                continue;
            } else if (n == "w:drawing") {
                flush();
                ShapeData shape;
                if (ReadAnchorDrawing(k, shape)) {
                    insertAnchor(c, k, f, mediaOf(k), shape);
                    continue;
                }
                pugi::xml_node ext = k.find_node([](pugi::xml_node x) { return LocalName(x) == "extent"; });
                const QSizeF size(Num(ext, "cx") / 12700, Num(ext, "cy") / 12700);
                insertObject(c, Obj_Picture, k, f, mediaOf(k), size);
            } else if (n == "w:object") {
                flush();
                ShapeData shape;
                if (ReadFloatingObject(k, shape)) {
                    insertAnchor(c, k, f, mediaOf(k), shape);
                    continue;
                }
                insertObject(c, Obj_Ole, k, f, mediaOf(k), VmlSize(k));
                pugi::xml_node ole =
                    k.find_node([](pugi::xml_node x) { return LocalName(x) == "OLEObject"; });
                const QString prog = QString::fromUtf8(ole.attribute("ProgID").value());
                m_.objects[m_.lastObjectId()].label =
                    prog.startsWith("Equation") ? QStringLiteral("公式") : prog.section('.', 0, 0);
            } else if (n == "w:pict" || n == "mc:AlternateContent") {
                flush();
                // Word and LibreOffice wrap drawn shapes and groups in a choice with a VML
                // fallback: the drawing is the shape.
                pugi::xml_node drawing = LocalChild(LocalChild(k, "Choice"), "drawing");
                ShapeData shape;
                if (n == "mc:AlternateContent" && drawing && ReadAnchorDrawing(drawing, shape) &&
                    !shape.geometry.isEmpty()) {
                    insertAnchor(c, drawing, f, {}, shape);
                    keepAlternate(c, k);
                    continue;
                }
                insertObject(c, Obj_Xml, k, f, mediaOf(k), VmlSize(k));
            } else {
                flush();
                insertObject(c, Obj_Xml, k, f, {}, {});
            }
        }
        flush();
    }

    void insertFieldPlaceholder(QTextCursor& c, int id, const QString& code, bool simple, QTextCharFormat f)
    {
        f.setProperty(P_FieldId, id);
        f.setProperty(P_FieldCode, code);
        f.setProperty(P_FieldEmpty, true);
        if (simple)
            f.setProperty(P_FieldSimple, true);
        if (!pendingLead.isEmpty()) {
            f.setProperty(P_LeadXml, pendingLead);
            pendingLead.clear();
        }
        c.insertText(QString(QChar(0x200B)), f);
    }

    struct Collect : pugi::xml_tree_walker
    {
        QString& out;
        explicit Collect(QString& o) : out(o) {}
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_pcdata && LocalName(node.parent()) == "t")
                out += QString::fromUtf8(node.value());
            return true;
        }
    };

    void readInline(pugi::xml_node parent, QTextCursor& c, int depth = 0)
    {
        if (depth > 32) {
            // Nesting no real document has: kept as it came.
            pendingLead << NodeXml(parent);
            return;
        }
        for (pugi::xml_node k : parent.children()) {
            if (k.type() != pugi::node_element)
                continue;
            const QByteArray n = k.name();
            if (n == "w:pPr") {
                continue;
            } else if (n == "w:r") {
                readRun(k, c);
                continue;
            }
            release(c); // anything but a run may stand at a place or take one
            if (n == "w:hyperlink") {
                const QTextCharFormat saved = linkFmt;
                QString attrs;
                for (pugi::xml_attribute a : k.attributes())
                    attrs += ' ' + QString::fromUtf8(a.name()) + "=\"" +
                             EscapeAttr(QString::fromUtf8(a.value())) + '"';
                linkFmt = QTextCharFormat();
                linkFmt.setProperty(P_LinkId, m_.newLinkId());
                linkFmt.setProperty(P_LinkXml, attrs);
                const QString target = rels.value(QString::fromUtf8(k.attribute("r:id").value()));
                linkFmt.setAnchorHref(target.startsWith("external:")
                                          ? target.mid(9)
                                          : "#" + QString::fromUtf8(k.attribute("w:anchor").value()));
                readInline(k, c, depth + 1);
                linkFmt = saved;
            } else if (n == "w:fldSimple") {
                if (simpleField || !fields.empty()) {
                    readInline(k, c, depth + 1);
                    continue;
                }
                simpleField = m_.newFieldId();
                simpleCode = QString::fromUtf8(k.attribute("w:instr").value()).trimmed();
                simpleAny = false;
                readInline(k, c, depth + 1);
                if (!simpleAny)
                    insertFieldPlaceholder(c, simpleField, simpleCode, true, QTextCharFormat());
                endNumbered(c, {simpleField, simpleCode}, true);
                simpleField = 0;
            } else if (n == "w:bookmarkStart") {
                openBookmarks.insert(QString::fromUtf8(k.attribute("w:id").value()),
                                     {QString::fromUtf8(k.attribute("w:name").value()), c.position()});
            } else if (n == "w:bookmarkEnd") {
                closeBookmark(k, c);
            } else if (n == "w:ins" || n == "w:smartTag" || n == "w:customXml" || n == "w:dir" ||
                       n == "w:bdo") {
                readInline(k, c, depth + 1);
            } else if (n == "w:sdt") {
                readInline(k.child("w:sdtContent"), c, depth + 1);
            } else if (n == "w:proofErr" || n == "w:permStart" || n == "w:permEnd") {
                continue;
            } else if (n == "m:oMath" || n == "m:oMathPara") {
                if (inCode() || inEqResult())
                    continue; // an EQ field is drawn again from its code
                QString linear;
                Collect col(linear);
                k.traverse(col);
                insertObject(c, Obj_Math, k, QTextCharFormat(), {}, {}, linear);
            } else {
                pendingLead << NodeXml(k);
            }
        }
    }

    void closeBookmark(pugi::xml_node k, QTextCursor& c) { closeBookmarkAt(k, c.position()); }
    // The closed bookmarks as ranges that follow edits.
    void keepBookmarks(QTextDocument* doc, std::vector<BookmarkData>& out) const
    {
        for (const Closed& b : closedBookmarks) {
            QTextCursor r(doc);
            r.setPosition(std::clamp(b.start, 0, doc->characterCount() - 1));
            r.setPosition(std::clamp(b.end, 0, doc->characterCount() - 1), QTextCursor::KeepAnchor);
            out.push_back({b.name, r});
        }
    }
    void closeBookmarkAt(pugi::xml_node k, int pos)
    {
        const QString id = QString::fromUtf8(k.attribute("w:id").value());
        auto it = openBookmarks.find(id);
        if (it == openBookmarks.end())
            return;
        closedBookmarks.push_back({it->first, it->second, pos});
        openBookmarks.erase(it);
    }

    // Reading into another document's paragraph, `joined`: it keeps its own formats, as a
    // fragment inserted there would leave them, and what the reader would have given it is kept
    // in `dropped`. The tables made are noted in order.
    QTextBlock joined;
    std::vector<QTextTable*> tables;
    QTextBlockFormat dropped;
    QTextCharFormat droppedMark;
    bool inJoined(const QTextCursor& c) const { return joined.isValid() && c.block() == joined; }
    QTextBlockFormat blockFormat(const QTextCursor& c) const
    {
        return inJoined(c) ? dropped : c.blockFormat();
    }
    void setBlockFormat(QTextCursor& c, const QTextBlockFormat& bf)
    {
        if (inJoined(c))
            dropped = bf;
        else
            c.setBlockFormat(bf);
    }

    void beginParagraph(QTextCursor& c, bool& first, const QTextBlockFormat& bf, const QTextCharFormat& mark)
    {
        if (first) {
            setBlockFormat(c, bf);
            if (inJoined(c))
                droppedMark = mark;
            else
                c.setBlockCharFormat(mark);
            first = false;
        } else {
            c.insertBlock(bf, mark);
        }
    }

    void readParagraph(pugi::xml_node p, QTextCursor& c, bool& first, QStringList& blockLead)
    {
        QTextBlockFormat bf;
        QTextCharFormat mark;
        if (pugi::xml_node pPr = p.child("w:pPr"))
            readBlockFormat(pPr, bf, mark);
        QString attrs;
        for (pugi::xml_attribute a : p.attributes())
            attrs +=
                ' ' + QString::fromUtf8(a.name()) + "=\"" + EscapeAttr(QString::fromUtf8(a.value())) + '"';
        if (!attrs.isEmpty())
            bf.setProperty(P_ParaAttrs, attrs);
        if (!blockLead.isEmpty()) {
            bf.setProperty(P_BlockLead, blockLead);
            blockLead.clear();
        }
        beginParagraph(c, first, bf, mark);
        readInline(p, c);
        release(c); // a result that goes on into the next paragraph
        if (!pendingLead.isEmpty()) {
            QTextBlockFormat b2 = blockFormat(c);
            b2.setProperty(P_BlockTail, pendingLead);
            setBlockFormat(c, b2);
            pendingLead.clear();
        }
    }

    // A row or a cell with what stands around it: wrappers' openings and closings and other
    // elements as XML, bookmark starts and ends to be placed once the text stands.
    struct Item
    {
        pugi::xml_node node;
        QString lead, tail;
        std::vector<pugi::xml_node> leadMarks, tailMarks;
    };
    struct CellInfo : Item
    {
        int row = 0, col = 0, colSpan = 1, rowSpan = 1;
        bool continuation = false;
    };
    struct RowInfo : Item
    {
        QString inner;
        std::vector<pugi::xml_node> innerMarks;
        int before = 0, after = 0;
        int firstCol = -1, lastCol = -1; // grid columns of its first and last cell
    };

    static bool IsBookmarkMark(pugi::xml_node k)
    {
        const QString n = LocalName(k);
        return n == "bookmarkStart" || n == "bookmarkEnd";
    }

    // The opening of a wrapper (w:sdt or w:customXml) up to its content, and its closing.
    static std::pair<QString, QString> WrapperTags(pugi::xml_node k)
    {
        const QString name = QString::fromUtf8(k.name());
        QString open = '<' + name;
        for (pugi::xml_attribute a : k.attributes())
            open +=
                ' ' + QString::fromUtf8(a.name()) + "=\"" + EscapeAttr(QString::fromUtf8(a.value())) + '"';
        open += '>';
        if (LocalName(k) == "sdt") {
            open += NodeXml(k.child("w:sdtPr")) + NodeXml(k.child("w:sdtEndPr")) + "<w:sdtContent>";
            return {open, "</w:sdtContent></" + name + '>'};
        }
        open += NodeXml(k.child("w:customXmlPr"));
        return {open, "</" + name + '>'};
    }

    static bool HasChild(pugi::xml_node k, const QString& local, int depth = 0)
    {
        for (pugi::xml_node x : k.children()) {
            const QString n = LocalName(x);
            if (n == local)
                return true;
            if ((n == "sdt" || n == "sdtContent" || n == "customXml") && depth < 8 &&
                HasChild(x, local, depth + 1))
                return true;
        }
        return false;
    }

    // The rows of a table or the cells of a row (`item` "tr" or "tc"), through the wrappers
    // around them; `own` are the parent's own property elements, skipped.
    template <class T>
    void collect(pugi::xml_node parent, const QString& item, const QStringList& own, std::vector<T>& out,
                 Item& pending, int depth)
    {
        for (pugi::xml_node k : parent.children()) {
            if (k.type() != pugi::node_element)
                continue;
            const QString n = LocalName(k);
            if (n == item) {
                if (out.size() >= 100000)
                    continue;
                T x;
                x.node = k;
                x.lead = std::move(pending.lead);
                x.leadMarks = std::move(pending.leadMarks);
                pending = Item();
                out.push_back(std::move(x));
            } else if (own.contains(n)) {
                continue;
            } else if ((n == "sdt" || n == "customXml") && depth < 8 && HasChild(k, item)) {
                const auto [open, close] = WrapperTags(k);
                pending.lead += open;
                const size_t first = out.size();
                collect(n == "sdt" ? k.child("w:sdtContent") : k, item, own, out, pending, depth + 1);
                if (out.size() > first) {
                    // Elements after the wrapper's last item stay inside it.
                    out.back().tail += pending.lead + close;
                    for (pugi::xml_node m : pending.leadMarks)
                        out.back().tailMarks.push_back(m);
                    pending = Item();
                } else {
                    pending.lead += close;
                }
            } else if (IsBookmarkMark(k)) {
                pending.leadMarks.push_back(k);
            } else {
                pending.lead += NodeXml(k);
            }
        }
    }

    void readMark(pugi::xml_node k, int pos)
    {
        if (LocalName(k) == "bookmarkStart")
            openBookmarks.insert(QString::fromUtf8(k.attribute("w:id").value()),
                                 {QString::fromUtf8(k.attribute("w:name").value()), pos});
        else
            closeBookmarkAt(k, pos);
    }

    void readTable(pugi::xml_node tbl, QTextCursor& c, bool& first, QStringList& blockLead, int depth)
    {
        QList<int> grid;
        for (pugi::xml_node g : tbl.child("w:tblGrid").children("w:gridCol"))
            grid << Int(g, "w:w", 0, 0, 200000);
        std::vector<RowInfo> rowInfo;
        Item after; // what follows the last row
        collect(tbl, "tr", {"tblPr", "tblGrid"}, rowInfo, after, 0);
        const QString tableTail = after.lead;
        const std::vector<pugi::xml_node> tailMarks = after.leadMarks;
        // Lay the cells out on the grid, following horizontal and vertical merges and the
        // grid columns a row leaves out before and after its cells.
        std::vector<CellInfo> cells;
        QStringList rowXml;
        int row = 0, cols = int(grid.size());
        QMap<int, int> openVMerge; // grid column → index in cells
        std::vector<int> rowEnds;
        for (RowInfo& ri : rowInfo) {
            pugi::xml_node tr = ri.node;
            QString trXml;
            for (pugi::xml_node k : tr.children())
                if (k.type() == pugi::node_element && (LocalName(k) == "trPr" || LocalName(k) == "tblPrEx"))
                    trXml += NodeXml(k);
            rowXml << trXml;
            ri.before = Int(tr.child("w:trPr").child("w:gridBefore"), "w:val", 0, 0, 63);
            int col = ri.before;
            std::vector<CellInfo> found;
            Item inner;
            collect(tr, "tc", {"trPr", "tblPrEx"}, found, inner, 0);
            ri.inner = inner.lead;
            ri.innerMarks = std::move(inner.leadMarks);
            for (CellInfo& info : found) {
                pugi::xml_node cell = info.node;
                pugi::xml_node tcPr = cell.child("w:tcPr");
                const int span = Int(tcPr.child("w:gridSpan"), "w:val", 1, 1, 63);
                pugi::xml_node vm = tcPr.child("w:vMerge");
                const bool cont = vm && QByteArray(vm.attribute("w:val").value()) != "restart";
                info.row = row;
                info.col = col;
                if (ri.firstCol < 0)
                    ri.firstCol = col;
                ri.lastCol = col;
                info.colSpan = span;
                if (cont && openVMerge.contains(col) && cells[size_t(openVMerge[col])].colSpan == span) {
                    cells[size_t(openVMerge[col])].rowSpan++;
                    info.continuation = true;
                    cells.push_back(std::move(info));
                } else {
                    cells.push_back(std::move(info));
                    if (vm)
                        openVMerge[col] = int(cells.size() - 1);
                    else
                        openVMerge.remove(col);
                }
                col += span;
                if (col > 4096)
                    break;
            }
            rowEnds.push_back(col);
            cols = std::max(cols, col + Int(tr.child("w:trPr").child("w:gridAfter"), "w:val", 0, 0, 63));
            ++row;
        }
        if (row == 0 || cols == 0 || qint64(row) * std::min(cols, 4096) > 500000) {
            blockLead << NodeXml(tbl);
            return;
        }
        cols = std::min(cols, 4096);
        if (first) {
            QTextBlockFormat phantom;
            phantom.setProperty(P_Phantom, true);
            setBlockFormat(c, phantom);
        }
        QTextTableFormat tf;
        tf.setCellPadding(3);
        tf.setCellSpacing(0);
        tf.setBorder(1);
        tf.setBorderCollapse(true);
        // Ruled tables are drawn black; the others get the light grid lines Word's view shows.
        pugi::xml_node borders = tbl.child("w:tblPr").child("w:tblBorders");
        const QByteArray style = tbl.child("w:tblPr").child("w:tblStyle").attribute("w:val").value();
        const QByteArray top = borders.child("w:top").attribute("w:val").value();
        const bool ruled = (borders && !top.isEmpty() && top != "none" && top != "nil") ||
                           style.contains("Grid") || style.startsWith("a") ||
                           tbl.find_node([](pugi::xml_node x) { return LocalName(x) == "tcBorders"; });
        tf.setBorderStyle(ruled ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_Dotted);
        tf.setBorderBrush(ruled ? QColor(Qt::black) : QColor(0xb0, 0xb0, 0xb0));
        // Empty when the table came without properties: it is written back without them.
        tf.setProperty(P_TblPrXml, NodeXml(tbl.child("w:tblPr")));
        QVariantList gl;
        QList<QTextLength> widths;
        for (int w : grid) {
            gl << w;
            widths << QTextLength(QTextLength::FixedLength, w / 15.0);
        }
        tf.setProperty(P_TblGrid, gl);
        tf.setProperty(P_TrPrXml, rowXml);
        QVariantList rowGrid, leads, inners, tails;
        bool anyGrid = false, anyXml = false;
        for (size_t r = 0; r < rowInfo.size(); ++r) {
            RowInfo& ri = rowInfo[r];
            ri.after = std::max(0, cols - rowEnds[r]);
            anyGrid |= ri.before > 0 || ri.after > 0;
            anyXml |= !ri.lead.isEmpty() || !ri.inner.isEmpty() || !ri.tail.isEmpty();
            rowGrid << QPoint(ri.before, ri.after);
            leads << ri.lead;
            inners << ri.inner;
            tails << ri.tail;
        }
        if (anyGrid)
            tf.setProperty(P_RowGrid, rowGrid);
        if (anyXml) {
            tf.setProperty(P_RowLead, leads);
            tf.setProperty(P_RowInner, inners);
            tf.setProperty(P_RowTail, tails);
        }
        if (!tableTail.isEmpty())
            tf.setProperty(P_TableTail, tableTail);
        if (int(widths.size()) == cols)
            tf.setColumnWidthConstraints(widths);
        if (!blockLead.isEmpty()) {
            tf.setProperty(P_BlockLead, blockLead);
            blockLead.clear();
        }
        QTextTable* t = c.insertTable(row, cols, tf);
        tables.push_back(t);
        int doneRow = -1;
        // Marks between rows go to the first or last cell the row has (merges come later).
        const auto rowStart = [&](int r) {
            return t->cellAt(r, std::clamp(rowInfo[size_t(r)].firstCol, 0, cols - 1)).firstPosition();
        };
        const auto rowEnd = [&](int r) {
            return t->cellAt(r, std::clamp(rowInfo[size_t(r)].lastCol, 0, cols - 1)).lastPosition();
        };
        const auto finishRows = [&](int upTo) {
            for (; doneRow < upTo; ++doneRow) {
                if (doneRow >= 0) {
                    for (pugi::xml_node m : rowInfo[size_t(doneRow)].innerMarks)
                        readMark(m, rowEnd(doneRow));
                    for (pugi::xml_node m : rowInfo[size_t(doneRow)].tailMarks)
                        readMark(m, rowEnd(doneRow));
                }
                if (doneRow + 1 < row)
                    for (pugi::xml_node m : rowInfo[size_t(doneRow + 1)].leadMarks)
                        readMark(m, rowStart(doneRow + 1));
            }
        };
        for (const CellInfo& ci : cells) {
            if (ci.col >= cols)
                continue;
            finishRows(ci.row);
            for (pugi::xml_node m : ci.leadMarks)
                readMark(m, t->cellAt(ci.row, ci.col).firstPosition());
            if (ci.continuation)
                continue;
            QTextTableCell cell = t->cellAt(ci.row, ci.col);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            pugi::xml_node tcPr = ci.node.child("w:tcPr");
            QStringList extra;
            for (pugi::xml_node k : tcPr.children()) {
                if (k.type() != pugi::node_element)
                    continue;
                const QString ln = LocalName(k);
                if (ln == "tcW") {
                    QString a;
                    for (pugi::xml_attribute at : k.attributes())
                        a += ' ' + QString::fromUtf8(at.name()) + "=\"" +
                             EscapeAttr(QString::fromUtf8(at.value())) + '"';
                    cf.setProperty(P_TcWidth, a);
                } else if (ln == "vAlign") {
                    const QString v = QString::fromUtf8(k.attribute("w:val").value());
                    cf.setProperty(P_VAlign, v);
                    cf.setVerticalAlignment(v == "center"   ? QTextCharFormat::AlignMiddle
                                            : v == "bottom" ? QTextCharFormat::AlignBottom
                                                            : QTextCharFormat::AlignTop);
                } else if (ln != "gridSpan" && ln != "vMerge" && ln != "hMerge") {
                    extra << NodeXml(k);
                }
            }
            if (!extra.isEmpty())
                cf.setProperty(P_TcPrXml, extra);
            if (!ci.lead.isEmpty())
                cf.setProperty(P_CellLead, ci.lead);
            if (!ci.tail.isEmpty())
                cf.setProperty(P_CellTail, ci.tail);
            QTextCursor cc = cell.firstCursorPosition();
            bool cellFirst = true;
            readBlocks(ci.node, cc, cellFirst, depth + 1);
            for (pugi::xml_node m : ci.tailMarks)
                readMark(m, t->cellAt(ci.row, ci.col).lastPosition());
            // The cell's format shares its character with the first paragraph's mark.
            QTextCharFormat merged = t->cellAt(ci.row, ci.col).format();
            merged.merge(cf);
            t->cellAt(ci.row, ci.col).setFormat(merged);
        }
        finishRows(row);
        for (pugi::xml_node m : tailMarks)
            readMark(m, rowEnd(row - 1));
        for (const CellInfo& ci : cells)
            if (!ci.continuation && ci.col < cols && (ci.rowSpan > 1 || ci.colSpan > 1))
                t->mergeCells(ci.row, ci.col, ci.rowSpan, std::min(ci.colSpan, cols - ci.col));
        c = t->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        first = true;
    }

    void readBlocks(pugi::xml_node parent, QTextCursor& c, bool& first, int depth)
    {
        QStringList lead;
        for (pugi::xml_node k : parent.children()) {
            if (k.type() != pugi::node_element)
                continue;
            const QByteArray n = k.name();
            if (n == "w:p") {
                readParagraph(k, c, first, lead);
            } else if (n == "w:tbl") {
                if (depth < 16)
                    readTable(k, c, first, lead, depth);
                else
                    lead << NodeXml(k);
            } else if (n == "w:sectPr" || n == "w:tcPr") {
                continue;
            } else if (n == "w:bookmarkStart") {
                openBookmarks.insert(QString::fromUtf8(k.attribute("w:id").value()),
                                     {QString::fromUtf8(k.attribute("w:name").value()), c.position()});
            } else if (n == "w:bookmarkEnd") {
                closeBookmark(k, c);
            } else if (n == "w:sdt" && depth < 16) {
                readBlocks(k.child("w:sdtContent"), c, first, depth + 1);
            } else if (n == "w:customXml" && depth < 16) {
                readBlocks(k, c, first, depth + 1);
            } else if (n != "w:proofErr") {
                lead << NodeXml(k);
            }
        }
        if (!lead.isEmpty()) {
            // Unknown elements after the last paragraph stay with it.
            if (first) {
                QTextBlockFormat bf = blockFormat(c);
                bf.setProperty(P_BlockLead, lead);
                bf.setProperty(P_Phantom, true);
                setBlockFormat(c, bf);
            } else {
                QTextBlockFormat bf = blockFormat(c);
                QStringList tail = bf.property(P_BlockTrailer).toStringList();
                tail << lead;
                bf.setProperty(P_BlockTrailer, tail);
                setBlockFormat(c, bf);
            }
        }
    }

    void readPageSetup(pugi::xml_node s)
    {
        PageLayout& ps = m_.pageSetup;
        pugi::xml_node sz = s.child("w:pgSz"), mar = s.child("w:pgMar");
        if (sz) {
            ps.pageWidth = Num(sz, "w:w", ps.pageWidth * 20) / 20;
            ps.pageHeight = Num(sz, "w:h", ps.pageHeight * 20) / 20;
            ps.landscape = QByteArray(sz.attribute("w:orient").value()) == "landscape";
        }
        if (mar) {
            ps.top = Num(mar, "w:top", ps.top * 20) / 20;
            ps.bottom = Num(mar, "w:bottom", ps.bottom * 20) / 20;
            ps.left = Num(mar, "w:left", ps.left * 20) / 20;
            ps.right = Num(mar, "w:right", ps.right * 20) / 20;
            ps.header = Num(mar, "w:header", ps.header * 20) / 20;
            ps.footer = Num(mar, "w:footer", ps.footer * 20) / 20;
        }
        ps.differentFirstPage = s.child("w:titlePg") && OnOff(s.child("w:titlePg"));
    }
};

QString RootTag(pugi::xml_node root)
{
    QString tag;
    tag.reserve(1024);
    tag += u'<';
    tag += QString::fromUtf8(root.name());
    for (pugi::xml_attribute a : root.attributes()) {
        tag += u' ';
        tag += QString::fromUtf8(a.name());
        tag += QLatin1String("=\"");
        tag += EscapeAttr(QString::fromUtf8(a.value()));
        tag += u'"';
    }
    tag += u'>';
    tag.squeeze();
    return tag;
}

void ReadDefaults(DocModel& m)
{
    pugi::xml_document d;
    const QByteArray styles = m.parts.value("word/styles.xml");
    QFont f = m.defaultFont();
    QString ascii = "Times New Roman", east = "宋体";
    double size = 10.5;
    if (!styles.isEmpty() && d.load_buffer(styles.constData(), size_t(styles.size()))) {
        pugi::xml_node rPr = d.document_element().child("w:docDefaults").child("w:rPrDefault").child("w:rPr");
        if (pugi::xml_node fonts = rPr.child("w:rFonts")) {
            if (fonts.attribute("w:ascii"))
                ascii = QString::fromUtf8(fonts.attribute("w:ascii").value());
            if (fonts.attribute("w:eastAsia"))
                east = QString::fromUtf8(fonts.attribute("w:eastAsia").value());
        }
        if (pugi::xml_node sz = rPr.child("w:sz")) {
            const double v = Num(sz, "w:val", 21) / 2;
            if (v > 0 && v < 1600)
                size = v;
        }
    }
    f.setFamilies({ascii, east});
    f.setPointSizeF(size);
    m.setDefaultFont(f);
}

QString Damaged(const QString& why)
{
    return QStringLiteral("文档已损坏，无法打开：%1").arg(why);
}

} // namespace

namespace {

// With `checkOnly` the package is only found sound, as reading it would find it.
bool ReadPackage(const QByteArray& data, DocModel& m, QString* error, bool checkOnly)
{
    QString err;
    m.makeEmpty();
    m.parts.clear();
    const auto fail = [&](const QString& e) {
        m.makeEmpty();
        if (error)
            *error = e;
        return false;
    };
    if (SniffContent(data.left(8)) != FileKind::Zip)
        return fail(QStringLiteral("文件不是 Word 文档"));
    if (!ReadZip(data, m.parts, &err))
        return fail(err);
    // The main part, from the package relationships.
    QString main = "word/document.xml";
    std::vector<std::pair<QString, QString>> types;
    const QMap<QString, QString> pkgRels = ReadRels(m.parts.value("_rels/.rels"), QString(), &types);
    for (const auto& [id, type] : types)
        if (type.endsWith("/officeDocument"))
            main = pkgRels.value(id, main);
    // Word opens no package with a part that is not sound XML, and what was read is written
    // back: a damaged part is refused here rather than carried on. The main part stays parsed
    // for reading.
    const unsigned mainOptions = pugi::parse_default | pugi::parse_ws_pcdata;
    const auto doc = std::make_shared<pugi::xml_document>();
    bool mainParsed = false;
    for (auto it = m.parts.cbegin(); it != m.parts.cend(); ++it) {
        const QString lower = it.key().toLower();
        if (!lower.endsWith(".xml") && !lower.endsWith(".rels"))
            continue;
        const bool isMain = it.key() == main;
        if (const QString fault = XmlFault(it.value(), isMain ? doc.get() : nullptr, mainOptions);
            !fault.isEmpty())
            return fail(Damaged(QStringLiteral("%1 中%2").arg(it.key(), fault)));
        mainParsed |= isMain;
    }
    if (!m.parts.contains(main))
        return fail(QStringLiteral("文档包中缺少正文部件"));
    m.documentPart = main;
    const QString mainDir = main.left(main.lastIndexOf('/'));
    types.clear();
    m.rels = ReadRels(m.parts.value(RelsPartOf(main)), mainDir, &types);
    m.relTypes.clear(); // not the empty package's
    for (const auto& [id, type] : types)
        m.relTypes.insert(id, type);

    const QByteArray& xml = m.parts[main];
    if (!mainParsed && !doc->load_buffer(xml.constData(), size_t(xml.size()), mainOptions))
        return fail(Damaged(QStringLiteral("正文部件无法读取")));
    pugi::xml_node root = doc->document_element();
    pugi::xml_node body = root.child("w:body");
    if (LocalName(root) != "document" || !body)
        return fail(QStringLiteral("正文部件不是 Word 文档"));
    if (checkOnly)
        return true; // nothing after this refuses a package
    m.documentRoot = RootTag(root);
    ReadDefaults(m);
    const DefinedIds defined = DefinedIds::Of(m.parts, m.rels, m.relTypes);
    DropUndefinedReferences(body, defined);

    // The text document is built from the XML kept, at once or when something first asks for it.
    const auto readBody = [&m, doc, body] {
        BodyDocument* bd = m.body();
        bd->setUndoRedoEnabled(false);
        Reader rd(m);
        rd.rels = m.rels;
        FieldNumbers numbers; // as rendering after reading numbers them
        if (m.numberOnRead)
            rd.numbers = &numbers;
        {
            QTextCursor c(bd);
            c.beginEditBlock();
            bool first = true;
            rd.readBlocks(body, c, first, 0);
            c.endEditBlock();
        }
        rd.keepBookmarks(bd, m.bookmarks);
        bd->setUndoRedoEnabled(true);
    };
    if (m.deferBody && m.numberOnRead)
        m.lazy = LazyBody::Of(doc, body);
    const bool toCopy = m.bodyToCopy && !m.lazy;
    if (toCopy)
        m.copyBody = [&m, doc, body](QTextCursor& at, CopiedBody& out) {
            for (pugi::xml_node k : body.children()) {
                if (k.type() != pugi::node_element || QByteArray(k.name()) == "w:proofErr")
                    continue;
                if (QByteArray(k.name()) != "w:p")
                    return false;
                break;
            }
            Reader rd(m);
            rd.rels = m.rels;
            rd.joined = at.block();
            bool first = true;
            rd.readBlocks(body, at, first, 0);
            out.dropped = rd.dropped;
            out.droppedMark = rd.droppedMark;
            out.tables = std::move(rd.tables);
            return true;
        };
    else if (!m.lazy)
        readBody();
    QString tail;
    for (pugi::xml_node k = body.last_child(); k; k = k.previous_sibling())
        if (k.type() == pugi::node_element && QByteArray(k.name()) == "w:sectPr") {
            m.sectPrXml = NodeXml(k);
            Reader(m).readPageSetup(k);
            break;
        }
    for (pugi::xml_node k : root.children())
        if (k.type() == pugi::node_element && QByteArray(k.name()) != "w:body")
            tail += NodeXml(k);
    m.bodyTailXml = tail; // w:background and the like, written back after the body

    // Headers and footers named by the sections.
    QStringList hfParts;
    for (auto it = m.rels.cbegin(); it != m.rels.cend(); ++it) {
        const QString& p = it.value();
        const QString file = p.mid(p.lastIndexOf('/') + 1);
        if ((file.startsWith("header") || file.startsWith("footer")) && p.endsWith(".xml") &&
            m.parts.contains(p) && !hfParts.contains(p))
            hfParts << p;
    }
    for (const QString& p : hfParts) {
        pugi::xml_document hd;
        const QByteArray& hx = m.parts[p];
        if (!hd.load_buffer(hx.constData(), size_t(hx.size()), pugi::parse_default | pugi::parse_ws_pcdata))
            continue; // kept as it came
        DropUndefinedReferences(hd.document_element(), defined);
        HeaderFooterPart hf;
        hf.part = p;
        hf.rootXml = RootTag(hd.document_element());
        hf.doc = std::make_unique<BodyDocument>(&m);
        hf.doc->setUndoRedoEnabled(false);
        hf.doc->setDefaultFont(m.defaultFont());
        Reader hr(m);
        hr.rels = ReadRels(m.parts.value(RelsPartOf(p)), p.left(p.lastIndexOf('/')));
        QTextCursor c(hf.doc.get());
        bool first = true;
        hr.readBlocks(hd.document_element(), c, first, 0);
        hr.keepBookmarks(hf.doc.get(), hf.bookmarks);
        hf.doc->setUndoRedoEnabled(true);
        m.headersFooters.push_back(std::move(hf));
    }
    MapHeaderFooters(m);
    if (m.lazy || toCopy)
        m.buildLater(readBody);
    return true;
}

} // namespace

bool ReadDocx(const QByteArray& data, DocModel& m, QString* error)
{
    return ReadPackage(data, m, error, false);
}

bool IsSoundDocx(const QByteArray& data, QString* error)
{
    DocModel m;
    return ReadPackage(data, m, error, true);
}

} // namespace word
