#pragma once
// What LibreOffice makes of a document the system wrote: its PDF, read back with poppler's tools
// (pdftotext, pdfimages, pdftoppm), and its plain-text export.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace word {
class Document;
}

namespace qbtest {

// "" when LibreOffice and poppler's tools are installed, else what is missing.
QString OfficeMissing();

// Skips the test when LibreOffice or poppler's tools are missing.
#define QB_REQUIRE_OFFICE()                                                                                  \
    if (const QString missing_ = ::qbtest::OfficeMissing(); !missing_.isEmpty())                             \
    GTEST_SKIP() << missing_.toStdString()

// LibreOffice's plain text of `file` (filter as for --convert-to, e.g. "txt:Text (encoded):UTF8"),
// read as UTF-8; "<why>" when the conversion failed.
QString OfficeText(const QString& file, const QString& filter = QStringLiteral("txt:Text (encoded):UTF8"));

// One word of the PDF with its box in points, top-left origin, on its page (from 1).
struct PdfWord
{
    QString text;
    QRectF box;
    int page = 0;
};

class OfficePdf
{
public:
    // Converts `file` (.docx, .pptx) to PDF in a folder of its own.
    explicit OfficePdf(const QString& file);
    bool ok() const { return !path_.isEmpty(); }
    QString error() const { return error_; }
    QString path() const { return path_; }

    // The text of each page in reading order (pdftotext); with a body given (in points), only
    // what stands inside it, headers and footers left out.
    QStringList pageTexts(const QRectF& body = {}) const;
    QString text(const QRectF& body = {}) const { return pageTexts(body).join(QString()); }
    QList<PdfWord> words() const;
    // The pictures in the PDF (rows of pdfimages -list).
    int imageCount() const;
    // Pages as PNG files <prefix>-<n>.png, for looking at them; the files made.
    QStringList renderPng(const QString& prefix, int dpi = 60) const;

private:
    QTemporaryDir dir_;
    QString path_, error_;
};

// Text with every white space (and the no-break and ideographic spaces) removed.
QString NoSpaces(QString s);

// The characters, spaces aside, that `expected` holds more often than `shown` (missing) and
// less often (extra).
void CompareCharacters(const QString& expected, const QString& shown, QString* missing, QString* extra);
// The first of `paragraphs` that `shown` does not hold whole, spaces aside; "" when none.
QString FirstNotShown(const QStringList& paragraphs, const QString& shown);

// Whether some word `over` stands above a word `under` on one page, horizontally overlapping
// and no more than a line apart: a fraction's numerator over its denominator.
bool StandsAbove(const QList<PdfWord>& words, const QString& over, const QString& under);

// What a reader must show of `d` as our model has it: the text of each paragraph outside the
// tables without hidden text and field codes, split where an EQ field or an Office Math object
// stands, with the pieces of the formula (its letters and numbers) between the parts. AUTONUM
// results are left out: LibreOffice has no AUTONUM of its own.
QStringList ExpectedTexts(const word::Document& d);
// The texts of the cells of the document's tables (with their Office Math) and of its text
// boxes and drawn shapes, spaces taken out.
QStringList CellTexts(const word::Document& d);
QStringList ShapeTexts(const word::Document& d);
// The pieces of an EQ field's code: what stands in its arguments, switches taken out.
QStringList FormulaPieces(const QString& code);
// What is wrong with the formulas of `d` (EQ fields and Office Math) in the PDF: a fraction
// whose numerator does not stand above its denominator. Empty when every formula is drawn.
QStringList FractionFaults(const word::Document& d, const QList<PdfWord>& words);
// Columns of the tables of a saved .docx narrower than `minTwips` (w:gridCol and w:tcW) and
// tables wider than `textTwips`; one line each.
QStringList NarrowColumns(const QString& docx, int minTwips, int textTwips);
// Style ids that word/document.xml of a saved .docx uses and word/styles.xml does not define.
QStringList UndefinedStyles(const QString& docx);

// The text width of the document's page, in twips; its inline pictures.
int TextTwips(const word::Document& d);
int Pictures(const word::Document& d);

// Saves `d`, converts it and checks what LibreOffice shows against what our model holds: the
// body text character for character, the fractions stacked, every style defined and every
// picture there. `what` names the document in failures and, when
// QB_OFFICE_PNG names a folder, its pages' pictures there. Gives the PDF's picture count.
int ExpectReadsAlike(word::Document d, const QString& what);
// Every table cell of the saved `d` stands whole on one line of its PDF, and no column is
// narrower than `minTwips` or the table wider than the text.
void ExpectTablesReadable(const word::Document& d, int minTwips, const QString& what);

} // namespace qbtest
