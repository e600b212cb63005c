#pragma once
// A paper composed through the object model the way the paper engine does it: title, page
// header, numbered headings with bookmarks, and per question a list number, a hidden marker and
// the question's own document inserted; then a copy with the numbers made text. Shared by the
// composition test and the composition benchmark.
#include "platform/word/tests/docx_maker.h"
#include "platform/word/word.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace wordtest {

inline const QStringList& SectionNames()
{
    static const QStringList names = {"选择题", "填空题", "判断题", "实验题", "计算题",
                                      "作图题", "简答题", "阅读题", "探究题", "综合题"};
    return names;
}

// Writes n question documents into dir; odd ones hold a picture, even ones a table.
inline QStringList MakeQuestionFiles(const QString& dir, int n)
{
    const QString picture =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" "
        "name=\"图\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"1\" name=\"图\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rIdImg\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r></w:p>";
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";
    const QString cell = "<w:tc><w:p><w:r><w:t>数据%1</w:t></w:r></w:p></w:tc>";
    QStringList files;
    for (int i = 1; i <= n; ++i) {
        QString body = QStringLiteral("<w:p><w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/>"
                                      "</w:rPr><w:t>第%1题：一个质量为 m 的物体在光滑水平面上受到水平拉力 F "
                                      "的作用，由静止开始运动，下列说法正确的是（　　）</w:t></w:r></w:p>")
                           .arg(i);
        for (const char* opt :
             {"A．加速度为 F/m", "B．速度为 Ft/m", "C．拉力做功为 F²t²/2m", "D．做匀速运动"})
            body += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString::fromUtf8(opt));
        if (i % 2)
            body += picture;
        else
            body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tblGrid><w:gridCol "
                    "w:w=\"2800\"/><w:gridCol w:w=\"2800\"/></w:tblGrid><w:tr>" +
                    cell.arg(QString::number(i) + "-1") + cell.arg(QString::number(i) + "-2") +
                    "</w:tr></w:tbl><w:p/>";
        const QString path = QDir(dir).filePath(QStringLiteral("q%1.docx").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(i % 2 ? Docx(body, rel, {{"word/media/image1.png", Png(60, 30)}}) : Docx(body));
        files << path;
    }
    return files;
}

// Composes the paper from the question files, ten to a section, saves it as `paper` and writes
// `numbered`, a copy with its list numbers made text. False when a step fails.
inline bool ComposePaper(word::Application& app, const QStringList& questions, const QString& paper,
                         const QString& numbered)
{
    using namespace word;
    Document d = app.Documents().Add();
    if (d.IsNull())
        return false;
    Selection s = app.Selection();
    View view = d.ActiveWindow().ActivePane().View();
    view.Type(wdPrintView);
    view.SeekView(wdSeekCurrentPageHeader);
    s.HeaderFooter().Range().InsertBefore("2026年春季期末考试　物理");
    view.SeekView(wdSeekMainDocument);
    s.PageSetup().DifferentFirstPageHeaderFooter(True);

    s.Font().Size(18);
    s.Font().Bold(True);
    s.ParagraphFormat().Alignment(wdAlignParagraphCenter);
    s.TypeText("2026年春季期末考试物理试卷\n");
    s.Font().Size(10);
    s.Font().Bold(False);
    s.TypeText("（考试时间：90分钟　满分：100分）\r\n");
    s.ParagraphFormat().Alignment(wdAlignParagraphLeft);
    for (int q = 0; q < questions.size(); ++q) {
        if (q % 10 == 0) {
            const QString name = SectionNames().value(q / 10 % 10);
            s.Font().Size(14);
            if (s.Fields().Add(s.Range(), wdFieldEmpty, "AUTONUM \\* CHINESENUM3", false).IsNull())
                return false;
            s.TypeText("、" + name + "，10个小题，每小题4分，共计40分。\r\n");
            // The heading's bookmark covers its numeral.
            s.MoveUp(wdParagraph, 1);
            s.MoveRight(wdWord, 1, wdExtend);
            if (!d.Bookmarks().Exists(name))
                d.Bookmarks().Add(name, s.Range());
            s.EndKey(wdStory);
        }
        s.Font().Size(10);
        if (s.Fields().Add(s.Range(), wdFieldEmpty, "LISTNUM LegalDefault", false).IsNull())
            return false;
        s.Font().Hidden(True);
        s.TypeText(QStringLiteral("@%1)").arg(1000 + q));
        s.Font().Hidden(False);
        if (!s.InsertFile(questions[q]))
            return false;
    }
    if (!d.SaveAs(paper))
        return false;
    QFile::remove(numbered);
    if (!QFile::copy(paper, numbered))
        return false;
    Document copy = app.Documents().Open(numbered);
    const bool ok = !copy.IsNull() && copy.ConvertNumbersToText() && copy.Save();
    copy.Close(wdDoNotSaveChanges);
    d.Close(wdDoNotSaveChanges);
    return ok;
}

} // namespace wordtest
