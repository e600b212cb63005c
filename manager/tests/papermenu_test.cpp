// The menus 试卷生成 and 答案生成 on a paper composed in the program: the wizard's automatic paper,
// the hidden numbers, pictures and indents, the show of the paper and the answer documents.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/tests/papers_fixture.h"

#include "engine/Engine.h"
#include "platform/word/shapes.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using mgrtest::FindNode;
using mgrtest::PaperCommandTest;

namespace {

class PaperMenuTest : public PaperCommandTest
{
protected:
    // The wizard as the teacher sets it: every chapter, both abilities, and the choice questions
    // at `points`-`count`.
    void tickWizard(const QString& answer)
    {
        w->tvwC->Checkboxes(true);
        forms::Node* part = FindNode(w->tvwC, QStringLiteral("第一篇 力学"));
        ASSERT_TRUE(part);
        part->Checked(true);
        w->tvwC_NodeCheck(part);
        for (int i = 1; i <= w->ztList->ListItems().Count(); ++i) {
            w->ztList->ListItems().Item(i)->Checked(true);
            w->ztList_ItemCheck(w->ztList->ListItems().Item(i));
        }
        engine->inputs = {answer};
        forms::ListItem* type = w->TxList->ListItems().Item(1);
        ASSERT_EQ(type->Text(), "选择题");
        type->Checked(true);
        w->TxList_ItemCheck(type);
        ASSERT_EQ(basCON::TIDstr.value(0).value(0), "选择题");
        offered = engine->shown.isEmpty() ? QString() : engine->shown[0].proposed;
        engine->shown.clear();
    }
    QString offered; // what the count box of the last tickWizard proposed: "5-<found>"
    // A paper of three choice questions and one blank, written the way 人工 writes it.
    void writePaper()
    {
        auto& e = Engine();
        e->WordActiv(QString());
        for (int n : {3, 5, 4, 9}) {
            e->ReadToFile(n, w->AnswerBoxes, nullptr);
            const QString type = n % 2 ? QStringLiteral("选择题") : QStringLiteral("填空题");
            e->WordTest(type, type, false, n);
        }
        ASSERT_EQ(paperNumbers(), (QStringList{"3", "5", "9", "4"}));
    }
    word::Document opened(const QString& suffix) const
    {
        return word::Application::Instance()->Documents().Item(QStringLiteral("期末试卷") + suffix +
                                                               basCON::DocKzm);
    }
};

} // namespace

TEST_F(PaperMenuTest, AutomaticPaperFromTheWizardSaysWhatItWroteAndTurnsTheWizardOff)
{
    choose(w->mnuTestS, 1);
    EXPECT_EQ(lastShown(), "请通过工具栏《导出》进行设置！");
    EXPECT_EQ(paperQuestions(), 0);

    w->HScroll1->Value(0);
    tickWizard("5-3");
    choose(w->mnuTestS, 1);
    EXPECT_EQ(paperQuestions(), 3);
    EXPECT_TRUE(paperText().contains("选择题，3个小题，每小题5分，共计15分。")) << paperText().toStdString();
    EXPECT_EQ(status(), "组卷成功！试卷《期末试卷》写入了3道试题。");
    EXPECT_FALSE(w->TxList->ListItems().Item(1)->Checked());
    EXPECT_FALSE(w->tvwC->Checkboxes());
    EXPECT_TRUE(w->OLE(1)->Visible());
    EXPECT_FALSE(w->Frame1->Visible());
    EXPECT_FALSE(forms::IsTopMost(w));
    // The wizard's table went with the paper: the next one needs the wizard again.
    engine->shown.clear();
    choose(w->mnuTestS, 1);
    EXPECT_EQ(lastShown(), "请通过工具栏《导出》进行设置！");
    EXPECT_EQ(paperQuestions(), 3);
}

TEST_F(PaperMenuTest, AutomaticPaperDrawsFromEveryTickedSectionAndAbility)
{
    ASSERT_TRUE(sql("update 文件表 set mDATA=NULL")); // none held back
    w->HScroll1->Value(0);
    tickWizard("5-1");
    const QString all = offered;
    ASSERT_TRUE(all.startsWith("5-")) << all.toStdString();
    forms::ListItem* type = w->TxList->ListItems().Item(1);
    type->Checked(false);
    w->TxList_ItemCheck(type);
    engine->inputs = {all};
    type->Checked(true);
    w->TxList_ItemCheck(type);
    // Every question the count found is drawn: the last ticked section and ability count too.
    choose(w->mnuTestS, 1);
    EXPECT_EQ(paperQuestions(), all.mid(2).toInt()) << lastShown().toStdString() << " / " << paperText().toStdString();
}

TEST_F(PaperMenuTest, AutomaticPaperThatWritesNothingSaysSo)
{
    // Every choice question was used today and the slider keeps them out for 30 days.
    ASSERT_TRUE(sql("update 文件表 set mDATA=Date()"));
    w->HScroll1->Value(30);
    tickWizard("5-3");
    choose(w->mnuTestS, 1);
    EXPECT_EQ(paperQuestions(), 0);
    EXPECT_EQ(status(), "组卷失败：试卷中没有写入试题！");
}

TEST_F(PaperMenuTest, ShowOfThePaperLeavesTheWizardsTypesForTheNextAutomaticPaper)
{
    writePaper();
    w->HScroll1->Value(0);
    tickWizard("5-2");
    const StringTable wizard = basCON::TIDstr;
    mgrtest::InShow([&] { choose(w->mnuTestS, 10); },
                    [&] {
                        frmPPT* strip = frmPPT::loaded();
                        ASSERT_TRUE(strip);
                        EXPECT_EQ(strip->FCombo1(0)->ListCount(), 4);
                        EXPECT_EQ(strip->FCombo1(0)->List(0), "选择题:3");
                        EXPECT_EQ(strip->FCombo1(0)->List(3), "填空题:4");
                        QTest::mouseClick(strip->button(strip->Toolbar1, QStringLiteral("退出"))->widget(),
                                          Qt::LeftButton);
                    });
    EXPECT_EQ(basCON::TIDstr, wizard);
    choose(w->mnuTestS, 1);
    // Two more choice questions, under a heading of their own.
    EXPECT_EQ(paperQuestions(), 6);
    EXPECT_TRUE(paperText().contains("选择题，2个小题，每小题5分，共计10分。"));
    EXPECT_TRUE(status().contains("写入了2道试题"));
}

TEST_F(PaperMenuTest, HiddenNumbersIndentsAndPicturesOfThePaper)
{
    writePaper();
    word::Document d = paper();
    ASSERT_FALSE(d.IsNull());
    word::View view = d.ActiveWindow().View();
    const bool before = view.ShowHiddenText();
    choose(w->mnuTestS, 3);
    EXPECT_EQ(view.ShowHiddenText(), !before);
    EXPECT_EQ(d.Content().Text().contains("@3)"), !before);
    choose(w->mnuTestS, 3);
    EXPECT_EQ(view.ShowHiddenText(), before);

    // The indent switch passes False first, then True.
    choose(w->mnuTestS, 8);
    EXPECT_TRUE(w->ParagraphIndent);
    const auto firstLine = [&](const QString& what) {
        for (const word::Paragraph& p : paper().Paragraphs().all())
            if (p.Range().Text().contains(what))
                return p.Format().CharacterUnitFirstLineIndent();
        return -99.0;
    };
    EXPECT_EQ(firstLine("@5)"), -2);
    choose(w->mnuTestS, 8);
    EXPECT_EQ(firstLine("@5)"), 2);

    // 图形靠右: a floating picture ends at the column's right edge.
    word::Shape s = paper().Shapes().AddShape(1, 10, 10, 60, 40);
    ASSERT_FALSE(s.IsNull());
    choose(w->mnuTestS, 6);
    const double column = paper().PageSetup().TextColumns().Width();
    EXPECT_NEAR(paper().Shapes().Item(1).Left(), column - 60, 0.01);

    // A closed paper: said once, and the switch turns all the same.
    paper().Close(word::wdDoNotSaveChanges);
    engine->shown.clear();
    const bool flag = w->ParagraphIndent;
    choose(w->mnuTestS, 8);
    EXPECT_EQ(lastShown(), "你没有打开——期末试卷" + basCON::DocKzm);
    EXPECT_EQ(w->ParagraphIndent, !flag);
}

TEST_F(PaperMenuTest, AnswerPaperSheetAndTwoWayTable)
{
    writePaper();
    ASSERT_TRUE(paper().Save());
    // Table answers: the choice letters under their numbers.
    choose(w->munAnserS, 1);
    word::Document answers = opened(QStringLiteral("答题"));
    ASSERT_FALSE(answers.IsNull());
    EXPECT_EQ(answers.Tables().Count(), 1);
    EXPECT_TRUE(answers.Content().Text().contains("题号"));
    EXPECT_TRUE(answers.Content().Text().contains("A"));
    ASSERT_TRUE(answers.Save());
    const QString xml = documentXml(answers.FullName());
    EXPECT_TRUE(xml.contains("<w:tbl>") || xml.contains("<w:tbl ")) << answers.FullName().toStdString();
    EXPECT_TRUE(xml.contains("LISTNUM"));

    // The answer sheet: numbers without the letters.
    choose(w->munAnserS, 5);
    word::Document sheet = opened(QStringLiteral("答案卷"));
    ASSERT_FALSE(sheet.IsNull());
    EXPECT_TRUE(sheet.Content().Text().contains("题号"));

    // The two-way table reads the chapter tree; the wizard's table goes.
    basCON::TIDstr = {{"选择题", "2", "5", "1"}, {}};
    w->TabStrip1->Tabs().Item(2)->Selected(true);
    choose(w->munAnserS, 7);
    EXPECT_EQ(basCON::TreeMode, "章节");
    word::Document table = opened(QStringLiteral("多维表"));
    ASSERT_FALSE(table.IsNull());
    EXPECT_GE(table.Tables().Count(), 1);
    EXPECT_TRUE(table.Content().Text().contains("第一章 运动") ||
                table.Content().Text().contains("第一节 速度"))
        << table.Content().Text().toStdString();
    EXPECT_TRUE(basCON::TIDstr.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
