// Documents in the layouts teachers bring, walked through 导入, 格式, 分解 and 保存 by clicks on
// the toolbar: the expected layout lands every question with its answer and nothing else, the
// others end in a message that says what to change, with nothing stored.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/tests/import_fixture.h"
#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kChapter = QStringLiteral("第一章 运动"), kSection = QStringLiteral("第一节 速度");

class LayoutsTest : public mgrtest::ImportTestBase
{
protected:
    // A .docx of these paragraphs, written through the Word stand-in.
    QString write(const QString& name, const QStringList& paragraphs)
    {
        auto app = word::Application::Instance();
        word::Document doc = app->Documents().Add({}, false, 0, false);
        doc.Content().Text(paragraphs.join('\r'));
        const QString path = dataPath() + "/" + name;
        EXPECT_TRUE(doc.SaveAs(path));
        doc.Close();
        return path;
    }
    void import(const QString& path)
    {
        forms::script::QueueFile(path);
        click("导入");
        ASSERT_EQ(basCON::ImportDocName, QFileInfo(path).fileName());
    }
    int imported() { return one("select count(*) from 文件表 where 编号>30").toInt(); }
};

} // namespace

TEST_F(LayoutsTest, HeadingsWithAndWithoutPointsSetTheTypeAndEveryQuestionLandsWithItsAnswer)
{
    const QString path = write("七年级历史.docx", {"七年级历史期末考试试题",
                                                   "一、选择题（每小题2分，共4分）",
                                                   "1．我国古代被称为“画绝”的画家是（　　）",
                                                   "A．顾恺之　　B．吴道子　　C．阎立本　　D．张择端",
                                                   "2．开创“贞观之治”的皇帝是（　　）",
                                                   "A．汉武帝　　B．隋文帝　　C．唐太宗　　D．宋太祖",
                                                   "二、判断题",
                                                   "3．秦始皇统一了文字、货币和度量衡。（　　）",
                                                   "4．郑和下西洋发生在清朝。（　　）",
                                                   "三、填空题",
                                                   "5．我国历史上第一个统一的中央集权国家是______朝。",
                                                   "四、综合探究题",
                                                   "6．结合所学知识，说说丝绸之路在中外交流中的作用。",
                                                   "参考答案",
                                                   "一、选择题",
                                                   "1．A",
                                                   "2．C",
                                                   "二、判断题",
                                                   "3．对",
                                                   "4．错",
                                                   "三、填空题",
                                                   "5．秦",
                                                   "四、综合探究题",
                                                   "6．丝绸之路促进了东西方经济文化的交流。"});
    import(path);
    engine->answers = {false};
    click("格式");
    ASSERT_TRUE(w->munTestIn->Item(0)->Checked()) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains("找到试题6道，答案6条")) << lastShown().toStdString();

    // 判断题 is not a type of the bank: 确定, then the teacher adds it; 综合探究题 neither:
    // 退出, and its questions stay 填空题, as the box says.
    engine->answers = {true, false};
    engine->inputs = {"判断题-识记"};
    engine->shown.clear();
    click("分解");
    chooseSection(kChapter, kSection);
    struct Expected
    {
        const char* question;
        const char* type;
        const char* answerPane; // "" for a choice answered by its letter alone
        const char* letter;
    };
    const Expected expected[] = {
        {"我国古代被称为“画绝”的画家是", "选择题", "", "A"},
        {"开创“贞观之治”的皇帝是", "选择题", "", "C"},
        {"秦始皇统一了文字", "判断题", "对", ""},
        {"郑和下西洋发生在清朝", "判断题", "错", ""},
        {"我国历史上第一个统一的中央集权国家", "填空题", "秦", ""},
        {"结合所学知识", "填空题", "丝绸之路促进了东西方经济文化的交流。", ""},
    };
    for (const Expected& q : expected) {
        SCOPED_TRACE(q.question);
        ASSERT_FALSE(basCON::ImportDocName.isEmpty()) << lastShown().toStdString();
        const QString text = paneText(1).trimmed();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(q.question))) << text.toStdString();
        EXPECT_FALSE(text.contains("题\r") || text.contains("、判断") || text.contains("究题"))
            << "no heading in a question\n"
            << text.toStdString();
        EXPECT_EQ(w->ComboAdd(0)->Text(), q.type);
        EXPECT_EQ(paneText(2).trimmed(), q.answerPane) << "an answer ends before the next heading";
        if (*q.letter) {
            EXPECT_EQ(w->AnswerBoxes.value(0)->Value(), q.letter);
        }
        click("保存");
    }
    EXPECT_TRUE(basCON::ImportDocName.isEmpty());
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！")) << lastShown().toStdString();
    EXPECT_FALSE(lastShown().contains("没有对应的试题")) << "every answer found its question";

    QString missing;
    for (const auto& b : engine->shown)
        if (b.title == "根据分析,题型需要更改吗？")
            missing += b.text + "\n";
    EXPECT_TRUE(missing.contains("“二、判断题”的题型《判断题》")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("仍作为《填空题》")) << "the kept type is named\n" << missing.toStdString();
    EXPECT_EQ(one("select 默认 from 题型表 where 题型='判断题'"), "识记");
    EXPECT_EQ(rows("select 题型||':'||ifnull(答案2,'') from 文件表 where 编号>30 order by 编号"),
              "选择题:A|选择题:C|判断题:|判断题:|填空题:|填空题:");
    EXPECT_EQ(one("select count(*) from 文件表 where 编号>30 and 答案1 is not null"), "4");
    // No question was offered as similar to every other one.
    for (const forms::script::Shown& s : forms::script::History())
        EXPECT_NE(s.title, "查询到相似或相同试题在列表框当中！") << s.prompt.toStdString();
}

TEST_F(LayoutsTest, AnswersUnderEachQuestionAreRefusedAndNothingChanges)
{
    const QString path = write(
        "随堂练习.docx", {"一、选择题（每小题2分）", "1．下列属于矢量的是（　　）", "A．路程　B．位移",
                          "参考答案：B", "2．下列属于标量的是（　　）", "A．时间　B．速度", "参考答案：A"});
    import(path);
    const QStringList before = mgrtest::Paragraphs(w->WorkCopy());
    engine->answers = {true, true};
    click("格式");
    EXPECT_EQ(engine->shown.last().title, "答案没有集中在试题后面");
    EXPECT_TRUE(lastShown().contains("“参考答案：A”")) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains("全部答案要集中放在全部试题的后面"));
    EXPECT_EQ(engine->shown.size(), 1) << "not asked about composite questions";
    EXPECT_EQ(mgrtest::Paragraphs(w->WorkCopy()), before) << "the document is as it was";
    EXPECT_FALSE(w->munTestIn->Item(0)->Checked());

    chooseSection(kChapter, kSection);
    click("分解");
    EXPECT_EQ(lastShown(), "打开的WORD文档没有进行格式,不能进行分解！");
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    click("保存");
    EXPECT_EQ(lastShown(), "试题内容为空,不能保存！");
    EXPECT_EQ(imported(), 0);

    // Moved together under one answer mark, the same document imports.
    word::Document work = w->WorkCopy();
    work.Content().Text(
        "1．下列属于矢量的是（　　）\rA．路程　B．位移\r2．下列属于标量的是（　　）\rA．时间　B．速度\r"
        "参考答案\r1．B\r2．A");
    engine->answers = {false};
    click("格式");
    EXPECT_TRUE(lastShown().contains("找到试题2道，答案2条")) << lastShown().toStdString();

    // Two answer parts after all the questions are answers standing together.
    import(write("两卷.docx", {"1．下列属于矢量的是（　　）", "A．路程　B．位移", "2．说明位移和路程的区别。",
                               "参考答案", "1．B", "参考答案（第Ⅱ卷）", "2．位移有方向，路程没有方向。"}));
    engine->answers = {false};
    click("格式");
    EXPECT_TRUE(lastShown().contains("找到试题2道，答案2条")) << lastShown().toStdString();
}

TEST_F(LayoutsTest, QuestionsInTextBoxesAreNamedAsSuch)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Content().Text("八年级物理单元测试");
    word::Shape left = doc.Shapes().AddTextbox(1, 40, 80, 240, 400, doc.Paragraphs().Item(1).Range());
    ASSERT_FALSE(left.IsNull());
    left.TextFrame().TextRange().Text("一、选择题\r1．声音是由物体的什么产生的（　　）\rA．振动　B．静止");
    word::Shape right = doc.Shapes().AddTextbox(1, 300, 80, 240, 400, doc.Paragraphs().Item(1).Range());
    right.TextFrame().TextRange().Text(
        "2．声音在哪里传播得最快（　　）\rA．空气　B．钢铁\r参考答案\r1．A\r2．B");
    const QString ours = dataPath() + "/文本框试卷.docx";
    ASSERT_TRUE(doc.SaveAs(ours));
    doc.Close();
    QStringList papers{ours};
    // As another word processor writes text boxes, too.
    QTemporaryDir out;
    QString theirs, error;
    if (!word::FindSoffice().isEmpty()) {
        ASSERT_TRUE(
            word::ConvertWithSoffice(ours, out.path(), "docx:MS Word 2007 XML", &theirs, &error, 60000))
            << error.toStdString();
        papers << theirs;
    }

    chooseSection(kChapter, kSection);
    for (const QString& path : papers) {
        SCOPED_TRACE(path.toStdString());
        import(path);
        engine->answers = {false};
        click("格式");
        EXPECT_EQ(engine->shown.last().title, "没有找到试题");
        EXPECT_TRUE(lastShown().contains("文档的试题写在2个文本框中")) << lastShown().toStdString();
        EXPECT_TRUE(lastShown().contains("移到正文中"));
        EXPECT_FALSE(lastShown().contains("试题应以“1．”这样的编号开头")) << "the questions are numbered";
        EXPECT_FALSE(lastShown().contains("答案")) << "no answers counted without a question";
        EXPECT_TRUE(basCON::ImportDocName.isEmpty());
        click("分解");
        EXPECT_EQ(lastShown(), "没有打开导入的WORD文档,不能进行格式！");
        EXPECT_EQ(imported(), 0);
    }
}

TEST_F(LayoutsTest, OptionsOnOneLineAndEnglishKeepTheirSpaces)
{
    const QString path =
        write("双语.docx", {"一、选择题（每小题2分，共4分）", "1．下列画家中，被称为“画绝”的是（　　）",
                            "A. 顾恺之       B. 吴道子       C. 阎立本       D. 张择端",
                            "2．Which word  means 苹果 in English?（　　）",
                            "A. apple   B. banana   C. orange   D. pear", "参考答案", "1． A", "2． A"});
    import(path);
    engine->answers = {false};
    click("格式");
    click("分解");
    chooseSection(kChapter, kSection);
    const QString first = paneText(1);
    EXPECT_TRUE(first.contains("A. 顾恺之 B. 吴道子 C. 阎立本 D. 张择端")) << first.toStdString();
    EXPECT_TRUE(first.contains("（　　）")) << "the answer brackets stay";
    click("保存");
    const QString second = paneText(1);
    EXPECT_TRUE(second.contains("Which word means 苹果 in English?（　　）")) << second.toStdString();
    EXPECT_TRUE(second.contains("A. apple B. banana C. orange D. pear")) << second.toStdString();
    EXPECT_EQ(w->AnswerBoxes.value(0)->Value(), "A");
    click("保存");
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！")) << lastShown().toStdString();
    EXPECT_EQ(rows("select 题型||':'||答案2 from 文件表 where 编号>30 order by 编号"), "选择题:A|选择题:A");

    // Stored so: another word processor prints the options apart and the English words apart.
    if (word::FindSoffice().isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    QString printed;
    for (const QString& id : rows("select 编号 from 文件表 where 编号>30 order by 编号").split('|')) {
        const QString stored = QFileInfo(bank).dir().filePath("temp1.doc");
        QFile::remove(stored);
        Engine()->ReadToFile(id.toInt(), w->AnswerBoxes, nullptr); // true only with an answer document
        const QString copy = dataPath() + "/试题" + id + ".docx";
        ASSERT_TRUE(QFile::copy(stored, copy));
        printed += mgrtest::PrintedText(copy).simplified() + "\n";
    }
    EXPECT_TRUE(printed.contains("A. 顾恺之 B. 吴道子 C. 阎立本 D. 张择端")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Which word means 苹果 in English?")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("A. apple B. banana C. orange D. pear")) << printed.toStdString();
}

TEST_F(LayoutsTest, AMissingTypeStopsTheSplitUntilTheTeacherChoosesOne)
{
    import(write("判断.docx", {"一、判断题", "1．光在真空中传播最快。（　　）", "参考答案", "1．对"}));
    engine->answers = {false};
    click("格式");
    // 确定, and the input box left with its exit button: nothing is taken, the heading stays.
    engine->answers = {true};
    engine->inputs.clear();
    click("分解");
    EXPECT_EQ(engine->shown.value(engine->shown.size() - 2).title, "根据分析,题型需要更改吗？");
    EXPECT_EQ(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
    EXPECT_TRUE(w->sbStatusBar->Panels().Item(2)->Text().contains("题型还没有选择"));
    EXPECT_EQ(mgrtest::Paragraphs(w->WorkCopy()).value(0), "一、判断题");
    // An existing type typed in: its questions take it, and nothing is added.
    engine->answers = {true};
    engine->inputs = {"填空题"};
    click("分解");
    EXPECT_TRUE(paneText(1).startsWith("光在真空中传播最快")) << paneText(1).toStdString();
    EXPECT_EQ(w->ComboAdd(0)->Text(), "填空题");
    EXPECT_EQ(paneText(2).trimmed(), "对");
    EXPECT_EQ(one("select count(*) from 题型表"), "2");
}

TEST_F(LayoutsTest, ANumberWithoutTextIsPassedOverAndAnAnswerStopsAtAHeadingLeftInTheAnswers)
{
    // The second heading names its type late: the format leaves it among the answers.
    import(write("填空.docx", {"一、填空题", "1．", "2．物体做自由落体运动，第1s内下落______m。",
                               "三、现代文阅读理解题", "3．阅读短文，说说作者的观点。", "参考答案", "1．略",
                               "2．5", "三、现代文阅读理解题", "3．作者认为要多读书。"}));
    engine->answers = {false};
    click("格式");
    chooseSection(kChapter, kSection);
    click("分解");
    EXPECT_TRUE(paneText(1).startsWith("物体做自由落体运动")) << paneText(1).toStdString();
    EXPECT_EQ(w->sbStatusBar->Panels().Item(2)->Text(), "第1题没有内容，没有分解。");
    EXPECT_EQ(paneText(2).trimmed(), "5") << "the answer ends before the heading";
    engine->answers = {false}; // 理解题 is no type of the bank: its question stays 填空题
    click("保存");
    EXPECT_TRUE(paneText(1).startsWith("阅读短文")) << paneText(1).toStdString();
    EXPECT_EQ(paneText(2).trimmed(), "作者认为要多读书。");
    click("保存");
    EXPECT_TRUE(lastShown().startsWith("分解文档结束啦！还有1条答案没有对应的试题"))
        << lastShown().toStdString();
    EXPECT_EQ(imported(), 2);
}

TEST_F(LayoutsTest, AnEmptyPaneIsRefusedBeforeTheBankIsAsked)
{
    chooseSection(kChapter, kSection);
    const int before = imported();
    // No document, then an empty page in the question pane.
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page);
        if (page) {
            w->munWindow->Item(1)->Caption("编辑内容");
            w->munWindow_Click(1);
            w->munWindow_Click(2);
            ASSERT_NE(w->OLE(1)->OLEType(), word::DocumentPane::OLENone);
            w->OLE(1)->object().Content().Text(" \r\t");
        }
        forms::script::Reset();
        engine->shown.clear();
        engine->answers = {true, true, true};
        click("保存");
        EXPECT_EQ(lastShown(), "试题内容为空,不能保存！");
        EXPECT_EQ(engine->shown.size(), 1);
        EXPECT_TRUE(forms::script::History().isEmpty()) << "no similar questions, no other box";
        EXPECT_EQ(imported(), before);
    }
}

TEST_F(LayoutsTest, AFormatClickWhileTheDocumentOpensRunsOnceItIsOpen)
{
    const QString path = write("早点击.docx", {"1．第一题（　　）", "A．甲　B．乙", "参考答案", "1．B"});
    qsizetype boxesDuringOpening = -1;
    engine->duringCleanUp = [&] {
        click("格式");
        boxesDuringOpening = engine->shown.size();
    };
    engine->answers = {false};
    import(path);
    EXPECT_EQ(boxesDuringOpening, 0) << "the click waits for the document";
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->munTestIn->Item(0)->Checked()) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains("找到试题1道，答案1条")) << lastShown().toStdString();
    int asked = 0;
    for (const auto& b : engine->shown)
        asked += b.title == "打开的文档有组合试题吗？";
    EXPECT_EQ(asked, 1) << "formatted once";
}
