#pragma once
// Builds small .docx packages in tests.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <zip.h>

namespace wordtest {

// The bytes of a kept buffer source an archive was written to, which it frees.
inline QByteArray SourceBytes(zip_source_t* src)
{
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    QByteArray out(qsizetype(zip_source_tell(src)), Qt::Uninitialized);
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), zip_uint64_t(out.size()));
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

inline QByteArray Zip(const QMap<QString, QByteArray>& parts)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        zip_source_t* s = zip_source_buffer(za, it->constData(), zip_uint64_t(it->size()), 0);
        zip_file_add(za, it.key().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    return SourceBytes(src);
}

inline const char* kNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:example:unknown\"";

inline QByteArray Png(int w = 4, int h = 3, QColor c = Qt::red)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// The main part's relationships to word/styles.xml and word/numbering.xml.
inline const QString kStylesRel =
    "<Relationship Id=\"rIdS\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>";
inline const QString kNumberingRel =
    "<Relationship Id=\"rIdN\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
    "Target=\"numbering.xml\"/>";

// A package around `body` (the children of w:body); `rels` are extra relationships.
inline QMap<QString, QByteArray> Parts(const QString& body, const QString& rels = {},
                                       const QMap<QString, QByteArray>& extra = {})
{
    QMap<QString, QByteArray> p;
    p["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    p["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    p["word/_rels/document.xml.rels"] =
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         rels + "</Relationships>")
            .toUtf8();
    p["word/document.xml"] = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + QString(kNs) +
                              "><w:body>" + body + "</w:body></w:document>")
                                 .toUtf8();
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        p[it.key()] = it.value();
    return p;
}

inline QByteArray Docx(const QString& body, const QString& rels = {},
                       const QMap<QString, QByteArray>& extra = {})
{
    return Zip(Parts(body, rels, extra));
}

// An inline picture of w×h points, its docPr and an optional hyperlink.
inline QString InlinePic(double w, double h, int id = 1, const QString& extra = {})
{
    return QStringLiteral(
               "<w:r><w:drawing><wp:inline><wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" "
               "name=\"图片 %3\" descr=\"原说明\">%4</wp:docPr><a:graphic><a:graphicData "
               "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
               "<a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm><a:ext cx=\"%1\" "
               "cy=\"%2\"/></a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>"
               "</w:drawing></w:r>")
        .arg(qint64(w * 12700))
        .arg(qint64(h * 12700))
        .arg(id)
        .arg(extra);
}

} // namespace wordtest
