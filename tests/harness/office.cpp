#include "tests/harness/office.h"

#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/fields.h"
#include "platform/word/pagesetup.h"
#include "platform/word/shapes.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QtMath>
#include <algorithm>

namespace qbtest {

namespace {

// Output of a poppler tool; null when it did not run to the end.
QByteArray run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

QString unescape(QString s)
{
    return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

} // namespace

QString OfficeMissing()
{
    QStringList missing;
    if (word::FindSoffice().isEmpty())
        missing << "LibreOffice";
    for (const char* tool : {"pdftotext", "pdfimages", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.isEmpty() ? QString() : "not installed: " + missing.join(", ");
}

QString OfficeText(const QString& file, const QString& filter)
{
    QTemporaryDir out;
    QString converted, error;
    if (!word::ConvertWithSoffice(file, out.path(), filter, &converted, &error, 120000))
        return QStringLiteral("<%1>").arg(error);
    QFile f(converted);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
}

OfficePdf::OfficePdf(const QString& file)
{
    QString converted;
    if (word::ConvertWithSoffice(file, dir_.path(), QStringLiteral("pdf"), &converted, &error_, 120000))
        path_ = converted;
}

QStringList OfficePdf::pageTexts(const QRectF& body) const
{
    if (!ok())
        return {};
    QStringList args = {"-enc", "UTF-8"};
    if (!body.isNull())
        args << "-r"
             << "72"
             << "-x" << QString::number(qFloor(body.left())) << "-y" << QString::number(qFloor(body.top()))
             << "-W" << QString::number(qCeil(body.width())) << "-H" << QString::number(qCeil(body.height()));
    QStringList pages = QString::fromUtf8(run("pdftotext", args << path_ << "-")).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> OfficePdf::words() const
{
    QList<PdfWord> out;
    if (!ok())
        return out;
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", "-enc", "UTF-8", path_, "-"}));
    static const QRegularExpression tag("<page [^>]*>|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        out.append({unescape(m.captured(5)),
                    QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                    page});
    }
    return out;
}

int OfficePdf::imageCount() const
{
    if (!ok())
        return -1;
    // Two heading lines, then one row per picture.
    const QStringList rows =
        QString::fromUtf8(run("pdfimages", {"-list", path_})).split('\n', Qt::SkipEmptyParts);
    return qMax(0, int(rows.size()) - 2);
}

QStringList OfficePdf::renderPng(const QString& prefix, int dpi) const
{
    QStringList made;
    if (!ok())
        return made;
    run("pdftoppm", {"-r", QString::number(dpi), "-png", path_, prefix});
    const QFileInfo p(prefix);
    for (const QFileInfo& f :
         QDir(p.absolutePath()).entryInfoList({p.fileName() + "-*.png"}, QDir::Files, QDir::Name))
        made << f.absoluteFilePath();
    return made;
}

QString NoSpaces(QString s)
{
    static const QRegularExpression space("[\\s\\x{00A0}\\x{3000}\\x{200B}]+");
    return s.remove(space);
}

void CompareCharacters(const QString& expected, const QString& shown, QString* missing, QString* extra)
{
    QHash<QChar, int> count;
    for (const QChar c : NoSpaces(expected))
        ++count[c];
    for (const QChar c : NoSpaces(shown))
        --count[c];
    missing->clear();
    extra->clear();
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() > 0)
            *missing += QString(it.value(), it.key());
        else if (it.value() < 0)
            *extra += QString(-it.value(), it.key());
    }
}

QString FirstNotShown(const QStringList& paragraphs, const QString& shown)
{
    const QString hay = NoSpaces(shown);
    for (const QString& p : paragraphs)
        if (!hay.contains(NoSpaces(p)))
            return p;
    return {};
}

bool StandsAbove(const QList<PdfWord>& words, const QString& over, const QString& under)
{
    for (const PdfWord& a : words) {
        if (a.text != over)
            continue;
        for (const PdfWord& b : words) {
            if (b.text != under || b.page != a.page)
                continue;
            const double overlap = qMin(a.box.right(), b.box.right()) - qMax(a.box.left(), b.box.left());
            const double gap = b.box.top() - a.box.bottom();
            const double apart = qAbs(a.box.center().x() - b.box.center().x());
            if (overlap > 0 && apart < qMax(a.box.width(), b.box.width()) && gap > -a.box.height() / 3 &&
                gap < a.box.height() / 2)
                return true;
        }
    }
    return false;
}

namespace {

// Marks of paragraphs, cells, objects and fields that no reader shows as text.
QString shown(QString s)
{
    static const QRegularExpression marks("[\\x00-\\x1f]");
    return s.remove(marks);
}

QList<word::Field> fieldsOf(const word::Document& d, const char* kind)
{
    QList<word::Field> out;
    for (const word::Field& f : d.Fields().all())
        if (f.Code().trimmed().startsWith(QLatin1String(kind), Qt::CaseInsensitive))
            out << f;
    return out;
}

QList<word::Field> eqFields(const word::Document& d)
{
    return fieldsOf(d, "EQ");
}

// The Office Math objects of the document with the EQ code the view draws each by, so that
// they are read as the EQ fields are.
QList<std::pair<word::Range, QString>> mathObjects(const word::Document& d)
{
    QList<std::pair<word::Range, QString>> out;
    const std::shared_ptr<word::DocImpl> impl = d.impl();
    if (!impl)
        return out;
    for (QTextBlock b = impl->body()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (f.property(word::P_ObjKind).toInt() != word::Obj_Math)
                continue;
            const QString code = impl->model.objects.value(f.property(word::P_ObjId).toInt()).eqCode;
            for (int i = 0; i < fr.length(); ++i)
                if (fr.text()[i] == QChar::ObjectReplacementCharacter)
                    out.append({d.Range(fr.position() + i, fr.position() + i + 1), code});
        }
    return out;
}

// The parts of a package, empty when it cannot be read.
QMap<QString, QByteArray> parts(const QString& docx)
{
    QMap<QString, QByteArray> out;
    QString error;
    QFile f(docx);
    if (!f.open(QIODevice::ReadOnly) || !word::ReadZip(f.readAll(), out, &error))
        out.clear();
    return out;
}

} // namespace

QStringList FormulaPieces(const QString& code)
{
    QString c = code.trimmed();
    c.remove(0, 2);
    // Formatting switches (\* jc2, \* "Font:…", \* hps20), then the others with their numbers.
    static const QRegularExpression formatting("\\\\\\*\\s*(\"[^\"]*\"|\\S+)");
    c.remove(formatting);
    static const QRegularExpression switches("\\\\[A-Za-z]+(\\s*-?\\d+)?");
    c.remove(switches);
    static const QRegularExpression apart("[(),;\\s]+");
    return c.split(apart, Qt::SkipEmptyParts);
}

QStringList ExpectedTexts(const word::Document& d)
{
    // Where the text is split by a formula, with what a reader shows of it.
    struct Split
    {
        int start, end;
        QStringList pieces;
    };
    QList<Split> splits;
    // LibreOffice has no AUTONUM: it shows the text around one and nothing of its result.
    for (const word::Field& f : eqFields(d) + fieldsOf(d, "AUTONUM")) {
        const bool eq = f.Code().trimmed().startsWith("EQ", Qt::CaseInsensitive);
        splits.append({f.Result().Start(), f.Result().End(), eq ? FormulaPieces(f.Code()) : QStringList()});
    }
    for (const auto& [range, code] : mathObjects(d))
        splits.append({range.Start(), range.End(), FormulaPieces(code)});
    std::sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) { return a.start < b.start; });
    QList<std::pair<int, int>> tables;
    for (int t = 1; t <= d.Tables().Count(); ++t)
        tables.append({d.Tables().Item(t).Range().Start(), d.Tables().Item(t).Range().End()});
    QStringList out;
    for (const word::Paragraph& p : d.Paragraphs().all()) {
        const word::Range r = p.Range();
        if (std::any_of(tables.begin(), tables.end(),
                        [&](const auto& t) { return r.Start() >= t.first && r.Start() < t.second; }))
            continue;
        int at = r.Start();
        for (const Split& s : splits) {
            if (s.start < at || s.start >= r.End())
                continue;
            out << shown(d.Range(at, s.start).Text()) << s.pieces;
            at = s.end;
        }
        out << shown(d.Range(at, r.End()).Text());
    }
    out.removeAll(QString());
    return out;
}

namespace {

void addTexts(const word::ShapeData& s, QStringList* out)
{
    if (const QString t = NoSpaces(shown(s.text)); !t.isEmpty())
        *out << t;
    for (const word::ShapeData& m : s.members)
        addTexts(m, out);
}

} // namespace

QStringList ShapeTexts(const word::Document& d)
{
    QStringList out;
    for (int i = 1; i <= d.Shapes().Count(); ++i)
        addTexts(d.Shapes().Item(i).data(), &out);
    return out;
}

QStringList CellTexts(const word::Document& d)
{
    QStringList out;
    for (int t = 1; t <= d.Tables().Count(); ++t) {
        const word::Table table = d.Tables().Item(t);
        for (int r = 1; r <= table.Rows().Count(); ++r)
            for (int c = 1; c <= table.Columns().Count(); ++c)
                if (const word::Cell cell = table.Cell(r, c); !cell.IsNull()) {
                    if (const QString text = NoSpaces(shown(cell.Range().Text())); !text.isEmpty())
                        out << text;
                    for (const auto& [range, code] : mathObjects(d))
                        if (range.Start() >= cell.Range().Start() && range.Start() < cell.Range().End())
                            out << FormulaPieces(code);
                }
    }
    return out;
}

QStringList FractionFaults(const word::Document& d, const QList<PdfWord>& words)
{
    QStringList out;
    static const QRegularExpression fraction("\\\\F\\(([^(),]+),([^(),]+)\\)",
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList codes;
    for (const word::Field& f : eqFields(d))
        codes << f.Code().trimmed();
    for (const auto& math : mathObjects(d))
        codes << math.second;
    for (const QString& code : codes)
        for (auto it = fraction.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            const QString over = m.captured(1).trimmed(), under = m.captured(2).trimmed();
            if (!StandsAbove(words, over, under))
                out << QStringLiteral("%1: %2 does not stand above %3").arg(code, over, under);
        }
    return out;
}

QStringList NarrowColumns(const QString& docx, int minTwips, int textTwips)
{
    QStringList out;
    const QString xml = QString::fromUtf8(parts(docx).value("word/document.xml"));
    if (xml.isEmpty())
        return {"unreadable: " + docx};
    static const QRegularExpression table("<w:tbl>.*?</w:tbl>|<w:tbl .*?</w:tbl>",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression grid("<w:gridCol w:w=\"(\\d+)\""),
        cell("<w:tcW w:w=\"(\\d+)\" w:type=\"dxa\"");
    int n = 0;
    for (auto t = table.globalMatch(xml); t.hasNext();) {
        const QString tbl = t.next().captured(0);
        ++n;
        int total = 0, col = 0;
        for (auto g = grid.globalMatch(tbl); g.hasNext();) {
            const int w = g.next().captured(1).toInt();
            total += w;
            ++col;
            if (w < minTwips)
                out << QStringLiteral("table %1 column %2: w:gridCol %3").arg(n).arg(col).arg(w);
        }
        for (auto c = cell.globalMatch(tbl); c.hasNext();)
            if (const int w = c.next().captured(1).toInt(); w < minTwips)
                out << QStringLiteral("table %1: w:tcW %2").arg(n).arg(w);
        if (total > textTwips * 1.01)
            out << QStringLiteral("table %1: %2 twips wide, the text %3").arg(n).arg(total).arg(textTwips);
    }
    return out;
}

QStringList UndefinedStyles(const QString& docx)
{
    const QMap<QString, QByteArray> p = parts(docx);
    const QString styles = QString::fromUtf8(p.value("word/styles.xml"));
    QSet<QString> defined;
    static const QRegularExpression def("<w:style [^>]*w:styleId=\"([^\"]+)\"");
    for (auto it = def.globalMatch(styles); it.hasNext();)
        defined << it.next().captured(1);
    QStringList out;
    static const QRegularExpression use("<w:(?:pStyle|rStyle|tblStyle) w:val=\"([^\"]+)\"");
    for (auto it = use.globalMatch(QString::fromUtf8(p.value("word/document.xml"))); it.hasNext();)
        if (const QString id = it.next().captured(1); !defined.contains(id) && !out.contains(id))
            out << id;
    return out;
}

int TextTwips(const word::Document& d)
{
    return qRound(d.PageSetup().TextColumns().Width() * 20);
}

int Pictures(const word::Document& d)
{
    int n = 0;
    for (int i = 1; i <= d.InlineShapes().Count(); ++i)
        n += d.InlineShapes().Item(i).Type() == word::wdInlineShapePicture;
    return n;
}

int ExpectReadsAlike(word::Document d, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    EXPECT_TRUE(d.Save());
    const QString file = d.FullName();
    const OfficePdf pdf(file);
    EXPECT_TRUE(pdf.ok()) << pdf.error().toStdString();
    if (!pdf.ok())
        return -1;
    if (const QByteArray dir = qgetenv("QB_OFFICE_PNG"); !dir.isEmpty()) {
        const QString to = QString::fromLocal8Bit(dir) + "/" + what;
        pdf.renderPng(to);
        QFile::remove(to + ".docx");
        QFile::copy(file, to + ".docx");
    }
    // The page between the top and bottom margins, the whole width: the headers and footers
    // are not part of the text.
    const word::PageSetup page = d.PageSetup();
    const QRectF body(0, page.TopMargin(), page.PageWidth(),
                      page.PageHeight() - page.TopMargin() - page.BottomMargin());
    const QString text = pdf.text(body);
    // The characters LibreOffice shows are those of the model, no more and no fewer: the
    // order of lines beside pictures, of table cells, of text boxes and of glyphs of a
    // fallback font is pdftotext's own.
    const QStringList expected = ExpectedTexts(d) + CellTexts(d) + ShapeTexts(d);
    QString missing, extra;
    CompareCharacters(expected.join(QString()), text, &missing, &extra);
    EXPECT_TRUE(missing.isEmpty()) << "not shown: " << missing.toStdString()
                                   << "\nfirst paragraph not shown whole: "
                                   << FirstNotShown(expected, text).toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "shown, but not in the document: " << extra.toStdString();
    const QStringList fractions = FractionFaults(d, pdf.words());
    EXPECT_TRUE(fractions.isEmpty()) << fractions.join('\n').toStdString();
    const QStringList styles = UndefinedStyles(file);
    EXPECT_TRUE(styles.isEmpty()) << "styles not defined: " << styles.join(' ').toStdString();
    const int images = pdf.imageCount();
    EXPECT_GE(images, Pictures(d));
    return images;
}

void ExpectTablesReadable(const word::Document& d, int minTwips, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    EXPECT_GE(d.Tables().Count(), 1);
    const QStringList narrow = NarrowColumns(d.FullName(), minTwips, TextTwips(d));
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join('\n').toStdString();
    const OfficePdf pdf(d.FullName());
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    // The PDF's lines: words of one page whose middles stand level, left to right.
    QList<PdfWord> words = pdf.words();
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.page != b.page ? a.page < b.page : a.box.left() < b.box.left();
    });
    struct Line
    {
        int page;
        double middle;
        QString text;
    };
    QList<Line> lines;
    for (const PdfWord& w : words) {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.page == w.page && qAbs(l.middle - w.box.center().y()) < 2;
        });
        if (it == lines.end())
            lines.append({w.page, w.box.center().y(), w.text});
        else
            it->text += w.text;
    }
    const auto onOneLine = [&](const QString& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text.contains(text); });
    };
    QStringList broken;
    for (const QString& text : CellTexts(d))
        if (!onOneLine(text))
            broken << text;
    EXPECT_TRUE(broken.isEmpty()) << "cells not shown whole: " << broken.join(' ').toStdString();
}

} // namespace qbtest
