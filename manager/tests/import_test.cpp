// The import road as a teacher walks it: a Word paper of questions and answers opened, formatted
// and split through the toolbar's buttons, each question saved into the bank.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/tests/package_check.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using mgrtest::FindNode;
using mgrtest::ManagerTest;

namespace {

// A paper as Chinese Word writes it: the type heading in heading 2 (style "2", numbered through
// its style), the questions in a style of the teacher's own, a word in a character style.
QByteArray StyledPaper()
{
    const QString ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const auto para = [](const QString& style, const QString& text, const QString& rPr = {}) {
        return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:rPr>" + rPr + "</w:rPr><w:t>" +
               text + "</w:t></w:r></w:p>";
    };
    const QString body = para("2", "一、选择题（每小题3分，共6分）") +
                         para("a3", "1．下列物理量中属于矢量的是（　　）") +
                         para("a3", "A．路程　　B．位移　　C．时间　　D．质量") +
                         para("a3", "2．关于加速度，下列说法正确的是（　　）") +
                         para("a3", "A．速度的增加　　B．速度变化的快慢", "<w:rStyle w:val=\"a4\"/>") +
                         para("2", "参考答案") + para("a", "1．B") + para("a", "2．B");
    const QString styles =
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
        "</w:style><w:style w:type=\"paragraph\" w:styleId=\"2\"><w:name w:val=\"heading 2\"/>"
        "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:pPr><w:keepNext/><w:numPr><w:numId w:val=\"1\"/>"
        "</w:numPr><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"a3\"><w:name w:val=\"试题\"/>"
        "<w:basedOn w:val=\"a\"/><w:pPr><w:ind w:firstLine=\"420\"/></w:pPr></w:style>"
        "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"a4\"><w:name w:val=\"要点\"/>"
        "<w:rPr><w:b/></w:rPr></w:style>";
    const QString numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:pStyle w:val=\"2\"/><w:lvlText w:val=\"%1.\"/></w:lvl>"
        "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    const QString rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QString decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] =
        (decl +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
         "PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "</Types>")
            .toUtf8();
    parts["_rels/.rels"] =
        (decl +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         rel +
         "officeDocument\" Target=\"word/document.xml\"/>"
         "</Relationships>")
            .toUtf8();
    parts["word/_rels/document.xml.rels"] =
        (decl +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" +
         rel +
         "styles\" Target=\"styles.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" +
         rel + "numbering\" Target=\"numbering.xml\"/></Relationships>")
            .toUtf8();
    parts["word/document.xml"] =
        (decl + "<w:document " + ns + "><w:body>" + body + "</w:body></w:document>").toUtf8();
    parts["word/styles.xml"] = (decl + "<w:styles " + ns + ">" + styles + "</w:styles>").toUtf8();
    parts["word/numbering.xml"] = (decl + "<w:numbering " + ns + ">" + numbering + "</w:numbering>").toUtf8();
    QByteArray out;
    word::ZipParts(parts, &out);
    return out;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class ImportTest : public mgrtest::ImportTestBase
{
};

} // namespace

TEST_F(ImportTest, PaperOfQuestionsAndAnswersGoesIntoTheBankThroughTheToolbar)
{
    ASSERT_TRUE(sql("insert into 题型表 (题型, 第一卷, 默认) values ('阅读题', 1, '理解')"));
    w->RefillTypes();
    const QString paper = dataPath() + "/高二物理期末.docx";
    mgrtest::WriteImportPaper(paper);
    ASSERT_TRUE(QFileInfo::exists(paper));
    const QByteArray original = digest(paper);
    QApplication::clipboard()->setText("老师复制的文字");

    // 导入: the work copy in a folder of its own, Word beside the main window.
    forms::script::QueueFile(paper);
    click("导入");
    ASSERT_EQ(basCON::ImportDocName, "高二物理期末.docx");
    EXPECT_NE(QFileInfo(basCON::ImportDocPath).absolutePath(), QFileInfo(paper).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(basCON::ImportDocPath));
    EXPECT_TRUE(w->muuTaoTiS->menuAction()->isVisible());
    EXPECT_EQ(w->muuTaoTiS->menuAction()->data().toString(), "高二物理期末");
    word::Document work = w->WorkCopy();
    ASSERT_FALSE(work.IsNull());

    // 格式: composite questions yes; then the report.
    engine->answers = {true, true};
    click("格式");
    EXPECT_TRUE(w->munTestIn->Item(0)->Checked());
    const QStringList ps = mgrtest::Paragraphs(work);
    EXPECT_EQ(ps.value(0), "一、选择题（每小题3分，共9分）") << ps.join('\n').toStdString();
    EXPECT_TRUE(ps.contains("#&1@下列物理量中属于矢量的是（　　）"));
    EXPECT_TRUE(ps.contains("#&6-7@阅读下面的材料，回答下列2个小题。"));
    for (const char* answer : {"#&1@B", "#&2@A", "#&3@B", "#&4@5", "#&6@b", "#&7@Ｂ"})
        EXPECT_TRUE(ps.contains(QString::fromUtf8(answer))) << answer << "\n" << ps.join('\n').toStdString();
    EXPECT_EQ(ps.count("#&@"), 2) << "the end of the questions and the end of the document";
    EXPECT_EQ(ps.last(), "#&@");
    const QString report = lastShown();
    EXPECT_TRUE(report.contains("找到试题7道")) << report.toStdString();
    EXPECT_TRUE(report.contains("删除标题行4行")) << report.toStdString(); // with the answer heading
    const QString deleted = w->sbStatusBar->Panels().Item(2)->ToolTipText();
    EXPECT_TRUE(deleted.contains("高二物理期末考试试题")) << "what was deleted is shown";
    EXPECT_TRUE(deleted.contains("姓名"));

    // 分解 then 保存, question by question, the next one split after each save.
    engine->answers.clear();
    click("分解");
    chooseSection("第一章 运动", "第一节 速度");
    EXPECT_TRUE(paneText(1).startsWith("下列物理量中属于矢量的是")) << paneText(1).toStdString();
    EXPECT_EQ(w->AnswerBoxes.value(0)->Value(), "B");
    EXPECT_EQ(w->OLE(2)->OLEType(), word::DocumentPane::OLENone) << "a choice letter alone needs no document";
    EXPECT_EQ(w->sbStatusBar->Panels().Item(3)->Text(), "选择题@识记");
    EXPECT_EQ(QApplication::clipboard()->text(), "老师复制的文字");

    for (int q = 1; q <= 6 && !basCON::ImportDocName.isEmpty(); ++q) {
        SCOPED_TRACE(q);
        // The save confirmations answered yes; the type of the reading part is in the list.
        engine->answers = {true, true, true};
        click("保存");
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "保存文档结束！");
    }
    EXPECT_TRUE(basCON::ImportDocName.isEmpty());
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！")) << lastShown().toStdString();
    EXPECT_FALSE(w->munTestIn->Item(0)->Checked());
    EXPECT_EQ(digest(paper), original) << "the chosen file is never written";
    EXPECT_EQ(QApplication::clipboard()->text(), "老师复制的文字");

    EXPECT_EQ(one("select count(*) from 文件表 where 章节='第一节 速度' and 编号>30"), "6");
    EXPECT_EQ(rows("select 题型||':'||能力||':'||ifnull(答案2,'') from 文件表 where 编号>30 order by 编号"),
              "选择题:识记:B|选择题:识记:A|选择题:识记:B|填空题:理解:|填空题:理解:|阅读题:理解:@B@B");
    // Answer documents: the fill-in answer and the explained one with its picture; choice
    // letters alone are kept as letters.
    EXPECT_EQ(one("select count(*) from 文件表 where 编号>30 and 答案1 is not null"), "2");
}

TEST_F(ImportTest, QuestionsOfAStyledPaperPrintInLibreOfficeAsTheyWereWritten)
{
    if (word::FindSoffice().isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString paper = dataPath() + "/样式试卷.docx";
    {
        QFile f(paper);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(StyledPaper());
    }
    forms::script::QueueFile(paper);
    click("导入");
    engine->answers = {false, true};
    click("格式");
    engine->answers.clear();
    click("分解");
    chooseSection("第一章 运动", "第一节 速度");
    for (int q = 1; q <= 2 && !basCON::ImportDocName.isEmpty(); ++q) {
        SCOPED_TRACE(q);
        engine->answers = {true, true, true};
        click("保存");
        EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "保存文档结束！");
    }
    const QStringList ids = rows("select 编号 from 文件表 where 编号>30 order by 编号").split('|');
    ASSERT_EQ(ids.size(), 2);

    // Each stored question, then the paper made of them.
    auto& e = Engine();
    e->ActivWordFile("样式试卷的组卷");
    e->WordActiv(QString());
    const QString stored = QFileInfo(bank).dir().filePath("temp1.doc");
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(e->ReadToFile(id.toInt(), w->AnswerBoxes, nullptr) || QFileInfo::exists(stored));
        wordtest::ExpectSelfContainedFile(stored);
        const QString copy = dataPath() + "/试题" + id + ".docx";
        ASSERT_TRUE(QFile::copy(stored, copy));
        const QString printed = mgrtest::PrintedText(copy);
        EXPECT_TRUE(printed.contains("（")) << printed.toStdString();
        EXPECT_FALSE(printed.contains('X')) << printed.toStdString();
        e->WordTest("选择题", "选择题", false, id.toInt());
    }
    word::Document composed = word::Application::Instance()->ActiveDocument();
    const QString file = dataPath() + "/组卷.docx";
    ASSERT_TRUE(composed.SaveAs(file));
    wordtest::ExpectSelfContainedFile(file);
    const QString printed = mgrtest::PrintedText(file);
    EXPECT_TRUE(printed.contains("下列物理量中属于矢量的是")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("关于加速度，下列说法正确的是")) << printed.toStdString();
    EXPECT_FALSE(printed.contains('X')) << "nothing after the paragraphs\n" << printed.toStdString();
}
