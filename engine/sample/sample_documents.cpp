#include "engine/sample/sample_documents.h"

#include "platform/forms/clipboard.h"

#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/word.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

namespace sample {

namespace {

QString drawingXml(const QString& rid, int id, int cx, int cy)
{
    return QStringLiteral(
               "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:drawing><wp:inline distT=\"0\" "
               "distB=\"0\" distL=\"0\" "
               "distR=\"0\"><wp:extent cx=\"%3\" cy=\"%4\"/><wp:docPr id=\"%2\" name=\"图片 %2\"/>"
               "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:nvPicPr><pic:cNvPr id=\"%2\" name=\"图片 %2\"/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip r:embed=\"%1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
               "<a:prstGeom "
               "prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
               "</wp:inline></w:drawing></w:r></w:p>")
        .arg(rid)
        .arg(id)
        .arg(cx)
        .arg(cy);
}

QString tableXml(const QString& cells)
{
    // Borders of its own: the package defines no table styles.
    QString xml = "<w:tbl><w:tblPr><w:jc w:val=\"center\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml +=
            QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>").arg(side);
    xml += "</w:tblBorders></w:tblPr>";
    for (const QString& row : cells.split(';')) {
        xml += "<w:tr>";
        for (const QString& cell : row.split('|'))
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
                   "w:val=\"center\"/></w:pPr>"
                   "<w:r><w:t xml:space=\"preserve\">" +
                   cell.trimmed().toHtmlEscaped() + "</w:t></w:r></w:p></w:tc>";
        xml += "</w:tr>";
    }
    return xml + "</w:tbl>";
}

} // namespace

// A small figure for the questions that show one: a lever, or a circuit.
QByteArray figure(const QString& what)
{
    QImage img(360, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    if (what.contains("杠杆")) {
        p.drawLine(30, 120, 330, 120);
        p.drawPolygon(QPolygon({QPoint(130, 120), QPoint(115, 160), QPoint(145, 160)}));
        p.drawRect(40, 80, 40, 40);
        p.drawLine(300, 120, 300, 175);
        p.drawText(135, 185, "O");
        p.drawText(50, 70, "G");
        p.drawText(308, 180, "F");
    } else {
        p.drawRect(60, 40, 240, 120);
        p.fillRect(150, 30, 60, 20, Qt::white);
        p.drawRect(150, 30, 60, 20);
        p.drawText(172, 25, "R");
        p.fillRect(55, 90, 10, 20, Qt::white);
        p.drawLine(50, 92, 70, 92);
        p.drawLine(55, 108, 65, 108);
        p.drawEllipse(QPoint(300, 100), 18, 18);
        p.drawText(294, 106, "A");
        p.drawText(20, 105, "E");
    }
    p.end();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

bool writeDocument(const QString& file, const QStringList& lines)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add(QString(), false, 0, false);
    QStringList plain;
    for (const QString& l : lines)
        plain << (l.startsWith("[表]") || l.startsWith("[图]") ? QStringLiteral("〔%1〕").arg(plain.size())
                  : l.startsWith('#')                          ? l.mid(1)
                                                               : l);
    // Fields are put in from the end, so earlier positions stay where they are.
    d.Content().Text(plain.join('\r'));
    for (int p = lines.size(); p >= 1; --p) {
        QString text = plain[p - 1];
        const word::Range para = d.Paragraphs().Item(p).Range();
        for (qsizetype at = text.lastIndexOf("{EQ "); at >= 0; at = text.lastIndexOf("{EQ ", at - 1)) {
            const qsizetype end = text.indexOf('}', at);
            if (end < 0)
                break;
            const QString code = text.mid(at + 1, end - at - 1);
            word::Range r = d.Range(para.Start() + int(at), para.Start() + int(end) + 1);
            d.Fields().Add(r, -1, code);
            if (at == 0)
                break;
        }
        if (lines[p - 1].startsWith('#')) {
            word::Range r = d.Paragraphs().Item(p).Range();
            r.Collapse(word::wdCollapseStart);
            d.Fields().Add(r, -1, "LISTNUM LegalDefault");
        }
    }
    const bool saved = d.SaveAs(file);
    d.Close(word::wdDoNotSaveChanges);
    if (!saved)
        return false;

    bool special = false;
    for (const QString& l : lines)
        special = special || l.startsWith("[表]") || l.startsWith("[图]");
    if (!special)
        return true;
    // Tables and figures go into the package itself, before their placeholder paragraphs.
    word::DocModel model;
    QString error;
    if (!word::LoadDocumentFile(file, model, &error))
        return false;
    int n = 0;
    for (QTextBlock b = model.body()->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        if (!t.startsWith("〔") || !t.endsWith("〕"))
            continue;
        const QString line = lines.value(t.mid(1, t.size() - 2).toInt());
        QString xml;
        if (line.startsWith("[表]")) {
            xml = tableXml(line.mid(3));
        } else if (line.startsWith("[图]")) {
            const QString part = model.freePartName("word/media", "figure", "png");
            model.parts.insert(part, figure(line.mid(3)));
            model.addContentType(part, "image/png");
            const QString rid = model.addRelationship(
                "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image", part);
            xml = drawingXml(rid, 100 + ++n, 360 * 9525, 200 * 9525);
        } else {
            continue;
        }
        QTextCursor c(b);
        QTextBlockFormat bf = b.blockFormat();
        bf.setProperty(word::P_BlockLead, QStringList{xml});
        c.setBlockFormat(bf);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    return word::SaveDocumentFile(file, model, &error);
}

bool writeFigures(const QString& file, const QStringList& lines)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add(QString(), false, 0, false);
    if (d.IsNull())
        return false;
    word::Selection sel(d.impl());
    bool ok = true;
    for (const QString& l : lines) {
        forms::Clipboard::SetData(QImage::fromData(figure(l.mid(3))));
        ok = sel.Paste() && ok;
    }
    forms::Clipboard::Clear();
    ok = d.SaveAs(file) && ok;
    d.Close();
    return ok;
}

QStringList ToolArguments(int argc, char** argv, const QTemporaryDir& root)
{
    if (argc < 4)
        return {};
    QStringList args;
    for (int i = 1; i < 4; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QDir().mkpath(args[0] + "/data");
    qputenv("QUILMO_ROOT", root.path().toLocal8Bit());
    qputenv("QUILMO_APP_PATH", args[0].toLocal8Bit());
    forms::script::SetScripted(true);
    return args;
}

} // namespace sample
