#pragma once
// Pieces of a document body's XML for tests that write bodies by hand: runs, paragraphs,
// complex fields, tables, a picture; and reading one part of a saved package.
#include <QByteArray>
#include <QString>
#include <zip.h>

namespace wordtest::bodyxml {

inline const QString kRelImg =
    "<Relationship Id=\"rIdImg\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
    "Target=\"media/image1.png\"/>";

inline QString Wr(const QString& inner, const QString& rPr = {})
{
    return "<w:r>" + (rPr.isEmpty() ? QString() : "<w:rPr>" + rPr + "</w:rPr>") + inner + "</w:r>";
}
inline QString T(const QString& text)
{
    return Wr("<w:t xml:space=\"preserve\">" + text + "</w:t>");
}
inline QString P(const QString& inner)
{
    return "<w:p>" + inner + "</w:p>";
}
// A complex field; `result` null for one without a separator.
inline QString Field(const QString& code, const QString* result, const QString& endRPr = {})
{
    QString f = Wr("<w:fldChar w:fldCharType=\"begin\"/>") +
                Wr("<w:instrText xml:space=\"preserve\">" + code + "</w:instrText>");
    if (result)
        f += Wr("<w:fldChar w:fldCharType=\"separate\"/>") + *result;
    return f + Wr("<w:fldChar w:fldCharType=\"end\"/>", endRPr);
}
inline QString Table(int rows, int cols, const QString& cellExtra = {})
{
    QString t = "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tblGrid>";
    for (int c = 0; c < cols; ++c)
        t += "<w:gridCol w:w=\"2000\"/>";
    t += "</w:tblGrid>";
    for (int r = 0; r < rows; ++r) {
        t += "<w:tr>";
        for (int c = 0; c < cols; ++c)
            t += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>%1%2</w:tc>")
                     .arg(P(T(QStringLiteral("格%1-%2").arg(r).arg(c))), cellExtra);
        t += "</w:tr>";
    }
    return t + "</w:tbl>";
}
inline const QString kPicture =
    "<w:drawing><wp:inline><wp:extent cx=\"635000\" cy=\"317500\"/><wp:docPr id=\"1\" name=\"图\"/>"
    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
    "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"图\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
    "r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"635000\" "
    "cy=\"317500\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData></a:graphic>"
    "</wp:inline></w:drawing>";

inline QByteArray PartOf(const QByteArray& package, const char* name)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!za)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(za, name, 0, &st) == 0) {
        out.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen(za, name, 0);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(za);
    return out;
}

} // namespace wordtest::bodyxml
