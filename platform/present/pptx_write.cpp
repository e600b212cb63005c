// Writing the model as a .pptx package: one slide master, one blank layout, one theme, the
// slides and their media.
#include "platform/present/pptx.h"
#include "platform/win/paths.h"
#include "platform/word/docx.h"
#include "platform/word/omml.h"
#include "platform/word/xmlutil.h"

#include <QBuffer>
#include <QMap>
#include <cmath>

namespace present {

namespace {

using word::EscapeAttr;
using word::EscapeText;

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kImageRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

qint64 Emu(double points)
{
    return std::llround(std::clamp(points, -kMaxCoordinate, kMaxCoordinate) * 12700);
}

QString Xfrm(const ShapeItem& s, bool group)
{
    const QString off = QStringLiteral("<a:off x=\"%1\" y=\"%2\"/>").arg(Emu(s.left)).arg(Emu(s.top));
    const QString ext = QStringLiteral("<a:ext cx=\"%1\" cy=\"%2\"/>")
                            .arg(Emu(std::max(0.0, s.width)))
                            .arg(Emu(std::max(0.0, s.height)));
    if (!group)
        return "<a:xfrm>" + off + ext + "</a:xfrm>";
    // Members keep slide positions: the group maps its child space onto itself unchanged.
    QString ch = off;
    ch.replace("a:off", "a:chOff");
    QString che = ext;
    che.replace("a:ext", "a:chExt");
    return "<a:xfrm>" + off + ext + ch + che + "</a:xfrm>";
}

QString RunProps(const char* tag, const CharFormat& f)
{
    QString out = QStringLiteral("<a:%1 lang=\"zh-CN\" altLang=\"en-US\" sz=\"%2\"")
                      .arg(QLatin1String(tag))
                      .arg(std::lround(std::clamp(f.size, 1.0, 4000.0) * 100));
    if (f.bold)
        out += " b=\"1\"";
    if (f.italic)
        out += " i=\"1\"";
    const QString face = EscapeAttr(f.font);
    out += QStringLiteral("><a:latin typeface=\"%1\"/><a:ea typeface=\"%1\"/><a:cs typeface=\"%1\"/></a:%2>")
               .arg(face, QLatin1String(tag));
    return out;
}

QString Paragraphs(const ShapeItem& s)
{
    QString out;
    for (const TextParagraph& p : s.paragraphs) {
        out += "<a:p>";
        for (const TextRun& r : p.runs) {
            if (r.text.isEmpty())
                continue;
            const QStringList lines = r.text.split(QChar(kLineBreak));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    out += "<a:br>" + RunProps("rPr", r.format) + "</a:br>";
                if (!lines[i].isEmpty())
                    out +=
                        "<a:r>" + RunProps("rPr", r.format) + "<a:t>" + EscapeText(lines[i]) + "</a:t></a:r>";
            }
        }
        out += RunProps("endParaRPr", p.end) + "</a:p>";
    }
    if (s.paragraphs.empty())
        out += "<a:p><a:endParaRPr lang=\"zh-CN\" altLang=\"en-US\"/></a:p>";
    return out;
}

class SlideWriter
{
public:
    SlideWriter(QMap<QString, QByteArray>& parts, int slideNo) : parts_(parts), slideNo_(slideNo) {}

    void shape(const ShapeItem& s, int depth)
    {
        if (depth > kMaxGroupDepth)
            return;
        const QString nv =
            QStringLiteral("<p:cNvPr id=\"%1\" name=\"%2\"/>").arg(s.id).arg(EscapeAttr(s.name));
        if (s.type == msoGroup) {
            out += "<p:grpSp><p:nvGrpSpPr>" + nv + "<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>" +
                   Xfrm(s, true) + "</p:grpSpPr>";
            for (const ShapeItem& c : s.children)
                shape(c, depth + 1);
            out += "</p:grpSp>";
        } else if (s.type == msoPicture) {
            const QString rid = media(s.picture, s.pictureType);
            out += "<p:pic><p:nvPicPr>" + nv +
                   "<p:cNvPicPr><a:picLocks "
                   "noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip "
                   "r:embed=\"" +
                   rid + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" + Xfrm(s, false) +
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
        } else if (s.equation) {
            equation(s, nv);
        } else {
            out += "<p:sp><p:nvSpPr>" + nv;
            if (!s.placeholder.isEmpty())
                out += "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"" +
                       EscapeAttr(s.placeholder) + "\"/></p:nvPr>";
            else
                out += "<p:cNvSpPr txBox=\"1\"/><p:nvPr/>";
            out += "</p:nvSpPr><p:spPr>" + Xfrm(s, false) +
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr "
                   "wrap=\"square\" rtlCol=\"0\">" +
                   QString(s.type == msoTextBox ? "<a:spAutoFit/>" : "") + "</a:bodyPr><a:lstStyle/>" +
                   Paragraphs(s) + "</p:txBody></p:sp>";
        }
    }

    QString out;
    QStringList rels;

private:
    // Office Math in a text box for programs that read it, a picture of it for the others.
    void equation(const ShapeItem& s, const QString& nv)
    {
        const word::MathNode node = word::ParseLinearMath(s.linear);
        const QString omml = word::MathToOmml(node);
        QByteArray png;
        const QImage img = EquationImage(s.linear);
        if (!img.isNull()) {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
        }
        const QString box = Xfrm(s, false) + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
        out +=
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
            "<mc:Choice xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\" Requires=\"a14\">"
            "<p:sp><p:nvSpPr>" +
            nv + "<p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + box +
            "<a:noFill/></p:spPr><p:txBody><a:bodyPr wrap=\"none\" rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/>"
            "<a:p><a:pPr algn=\"ctr\"/><a14:m><m:oMathPara "
            "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">" +
            omml +
            "</m:oMathPara></a14:m><a:endParaRPr lang=\"zh-CN\" altLang=\"en-US\"/></a:p></p:txBody></p:sp>"
            "</mc:Choice><mc:Fallback><p:sp><p:nvSpPr>" +
            nv +
            "<p:cNvSpPr><a:spLocks noRot=\"1\" noChangeAspect=\"1\" noMove=\"1\" noResize=\"1\" "
            "noEditPoints=\"1\" noAdjustHandles=\"1\" noChangeArrowheads=\"1\" noChangeShapeType=\"1\" "
            "noTextEdit=\"1\"/></p:cNvSpPr><p:nvPr/></p:nvSpPr><p:spPr>" +
            box;
        if (!png.isEmpty())
            out += "<a:blipFill><a:blip r:embed=\"" + media(png, "png") +
                   "\"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>";
        out += "</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"zh-CN\"/><a:t> "
               "</a:t></a:r></a:p>"
               "</p:txBody></p:sp></mc:Fallback></mc:AlternateContent>";
    }

    QString media(const QByteArray& bytes, const QString& type)
    {
        const QString ext = type == "jpeg"  ? QStringLiteral("jpeg")
                            : type == "gif" ? QStringLiteral("gif")
                                            : QStringLiteral("png");
        const QString part =
            QStringLiteral("ppt/media/image%1_%2.%3").arg(slideNo_).arg(rels.size() + 1).arg(ext);
        parts_[part] = bytes;
        const QString rid = QStringLiteral("rId%1").arg(rels.size() + 2);
        rels << QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"../media/%3\"/>")
                    .arg(rid, QLatin1String(kImageRel), part.section('/', -1));
        return rid;
    }

    QMap<QString, QByteArray>& parts_;
    int slideNo_;
};

QByteArray Utf8(const QString& s)
{
    return QByteArray(kXmlHead) + s.toUtf8();
}

QString RelsXml(const QStringList& rels)
{
    return QStringLiteral(
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
           rels.join(QString()) + "</Relationships>";
}

QString Rel(const QString& id, const QString& type, const QString& target)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>")
        .arg(id, QLatin1String(kRelNs), type, target);
}

const char* kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office "
    "主题\"><a:themeElements>"
    "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" "
    "lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr "
    "val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr "
    "val=\"EEECE1\"/></a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr "
    "val=\"C0504D\"/></a:accent2><a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr "
    "val=\"8064A2\"/></a:accent4><a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr "
    "val=\"F79646\"/></a:accent6><a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr "
    "val=\"800080\"/></a:folHlink></a:clrScheme>"
    "<a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Calibri\"/><a:ea "
    "typeface=\"宋体\"/><a:cs "
    "typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"宋体\"/><a:cs "
    "typeface=\"\"/></a:minorFont></a:fontScheme>"
    "<a:fmtScheme name=\"Office\"><a:fillStyleLst><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln "
    "w=\"25400\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln><a:ln "
    "w=\"38100\"><a:solidFill>"
    "<a:schemeClr "
    "val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/>"
    "</a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></"
    "a:effectStyle>"
    "</a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill><a:solidFill>"
    "<a:schemeClr val=\"phClr\"/></a:solidFill><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";

const char* kEmptyTree =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" "
    "y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

} // namespace

QByteArray WritePptx(const PresModel& m)
{
    QMap<QString, QByteArray> parts;
    QString types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>";
    QStringList presRels = {Rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml"),
                            Rel("rId2", "theme", "theme/theme1.xml")};
    QString sldIds;
    for (size_t i = 0; i < m.slides.size(); ++i) {
        const int no = int(i) + 1;
        const SlideItem& slide = m.slides[i];
        SlideWriter w(parts, no);
        for (const ShapeItem& s : slide.shapes)
            w.shape(s, 0);
        const QString part = QStringLiteral("ppt/slides/slide%1.xml").arg(no);
        parts[part] = Utf8(QStringLiteral("<p:sld ") + kNs + "><p:cSld>" + kEmptyTree + w.out +
                           "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
        QStringList rels = {Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml")};
        rels += w.rels;
        parts[QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(no)] = Utf8(RelsXml(rels));
        types +=
            QStringLiteral(
                "<Override PartName=\"/%1\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>")
                .arg(part);
        const QString rid = QStringLiteral("rId%1").arg(no + 2);
        presRels << Rel(rid, "slide", QStringLiteral("slides/slide%1.xml").arg(no));
        sldIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"%2\"/>")
                      .arg(std::clamp(slide.id, 256, 2147483647))
                      .arg(rid);
    }
    types += "</Types>";
    parts["[Content_Types].xml"] = Utf8(types);
    parts["_rels/.rels"] = Utf8(RelsXml({Rel("rId1", "officeDocument", "ppt/presentation.xml")}));
    parts["ppt/presentation.xml"] =
        Utf8(QStringLiteral("<p:presentation ") + kNs +
             " saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
             "</p:sldMasterIdLst>" +
             (sldIds.isEmpty() ? QString() : "<p:sldIdLst>" + sldIds + "</p:sldIdLst>") +
             QStringLiteral(
                 "<p:sldSz cx=\"%1\" cy=\"%2\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
                 .arg(Emu(m.slideWidth))
                 .arg(Emu(m.slideHeight)));
    parts["ppt/_rels/presentation.xml.rels"] = Utf8(RelsXml(presRels));
    parts["ppt/slideMasters/slideMaster1.xml"] = Utf8(
        QStringLiteral("<p:sldMaster ") + kNs +
        "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/>" + "</p:bgRef></p:bg>" + kEmptyTree +
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
        "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
        "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" "
        "r:id=\"rId1\"/>"
        "</p:sldLayoutIdLst></p:sldMaster>");
    parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        Utf8(RelsXml({Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"),
                      Rel("rId2", "theme", "../theme/theme1.xml")}));
    parts["ppt/slideLayouts/slideLayout1.xml"] = Utf8(
        QStringLiteral("<p:sldLayout ") + kNs + " type=\"blank\" preserve=\"1\"><p:cSld name=\"空白\">" +
        kEmptyTree + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
        Utf8(RelsXml({Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml")}));
    parts["ppt/theme/theme1.xml"] = Utf8(QString::fromUtf8(kTheme));
    QByteArray zipped;
    if (!word::ZipParts(parts, &zipped))
        return {};
    return zipped;
}

bool SavePresentationFile(const QString& path, const PresModel& m, QString* error)
{
    const QByteArray data = WritePptx(m);
    if (data.isEmpty()) {
        *error = QStringLiteral("无法生成演示文稿");
        return false;
    }
    if (!win::WriteFileAtomic(path, data)) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

} // namespace present
