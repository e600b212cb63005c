// The library chooser: its buttons, its two modes, and what a click opens.
#include "engine/Engine.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zytest;

namespace {

class ChooserTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        for (const QString& f : QDir(dataPath()).entryList({"*资源.QBD"}, QDir::Files))
            QFile::remove(dataPath() + "/" + f);
    }
};

} // namespace

TEST_F(ChooserTest, ButtonsStandByTheNumberOfLibraries)
{
    const struct
    {
        QStringList names;
        QList<double> lefts; // as fractions of the free width; -1: keeps the design place,
                             // -2: 1.2 button widths right of the one before
    } cases[] = {
        {{}, {}},
        {{"化学"}, {0.5}},
        {{"化学", "物理"}, {0.25, 0.75}},
        {{"化学", "数学", "物理", "生物", "高中物理"}, {-1, -2, -2, -2, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString());
        for (const QString& f : QDir(dataPath()).entryList({"*资源.QBD"}, QDir::Files))
            QFile::remove(dataPath() + "/" + f);
        for (const QString& n : c.names)
            makeLibrary(n);
        QFile::copy(QB_TEMPLATE_LIBRARY, dataPath() + "/资源说明.txt");
        frmRegHB chooser;
        EXPECT_EQ(chooser.Caption(), "Quilmo题库资源");
        QStringList captions;
        for (int i : chooser.StrEMDB.Indexes())
            if (chooser.StrEMDB(i)->Visible())
                captions << chooser.StrEMDB(i)->Caption();
        QStringList sorted = c.names;
        sorted.sort();
        captions.sort();
        EXPECT_EQ(captions, sorted);
        const double W = forms::ToTwips(chooser.frameGeometry().width()), w = chooser.StrEMDB(0)->Width();
        for (int i = 0; i < c.lefts.size(); ++i) {
            const double left = chooser.StrEMDB(i)->Left();
            if (c.lefts[i] >= 0)
                EXPECT_NEAR(left, (W - w) * c.lefts[i], 15);
            else if (c.lefts[i] == -1)
                EXPECT_NEAR(left, 120, 15);
            else
                EXPECT_NEAR(left, chooser.StrEMDB(i - 1)->Left() + 1.2 * w, 15);
        }
        EXPECT_EQ(basCONHB::LibMode, -1);
    }
}

TEST_F(ChooserTest, TheOptionsSetTheMode)
{
    makeLibrary("化学");
    frmRegHB chooser;
    QTest::mouseClick(chooser.Option1(1), Qt::LeftButton);
    EXPECT_EQ(basCONHB::LibMode, 0);
    QTest::mouseClick(chooser.Option1(0), Qt::LeftButton);
    EXPECT_EQ(basCONHB::LibMode, -1);
}

TEST_F(ChooserTest, ADrawingBoardWithoutDrawingsOpensTheDocumentManager)
{
    makeLibrary("化学", {"A|B"});
    frmWgs* w = openManager("化学", true);
    ASSERT_TRUE(w);
    EXPECT_EQ(basCONHB::LibMode, -1);
    EXPECT_EQ(w->Caption(), "Quilmo文档管理");
    EXPECT_FALSE(frmRegHB::loaded());
}

TEST_F(ChooserTest, TheDrawingBoardModeOpensTheWorkingDocument)
{
    QFile::copy(qbtest::ShippedDir() + "/data/初中物理资源.QBD", dataPath() + "/初中物理资源.QBD");
    QFile(dataPath() + "/初中物理资源.QBD").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(openManager("初中物理", true));
    ASSERT_TRUE(frmPicHB::loaded()) << engine->lastText().toStdString();
    frmPicHB* panel = frmPicHB::loaded();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(frmRegHB::loaded());
    // The sample's two pictures and its three formulas, each with the drop button.
    EXPECT_EQ(panel->Caption(), "图形- 力学图形");
    EXPECT_EQ(panel->optThumb.Count(), 3);
    EXPECT_EQ(panel->optThumb(1)->Tag(), "G");
    panel->FCombo1(1)->Text("常用公式");
    emit panel->FCombo1(1)->Click();
    EXPECT_EQ(panel->Caption(), "公式- 常用公式");
    EXPECT_EQ(panel->optThumb.Count(), 4);
    EXPECT_EQ(panel->optThumb(1)->Tag(), "D");
    const QString work = tempDir() + "Quilmo题库.docx";
    EXPECT_TRUE(QFile::exists(work));
    auto app = word::Application::Instance();
    EXPECT_FALSE(app->Documents().Item(work).IsNull());
    EXPECT_TRUE(app->Visible());
    frmPicHB::UnloadWindow();
    app->Quit(word::wdDoNotSaveChanges);
}

TEST_F(ChooserTest, ALibraryWithoutDrawingTableReportsAndStaysInTheChooser)
{
    const QString lib = makeLibrary("化学", {"A|B"});
    ASSERT_TRUE(exec(lib, "drop table 作图表"));
    BoxEngine* boxes = engine;
    com::Ptr<_clsRegEx> keep = Engine();
    EXPECT_FALSE(openManager("化学", true));
    EXPECT_TRUE(boxes->lastText().contains("没有作图表")) << boxes->lastText().toStdString();
    EXPECT_FALSE(frmPicHB::loaded());
    ASSERT_TRUE(frmRegHB::loaded());
    // The library is closed again: the chooser can open it in the other mode.
    frmRegHB* chooser = frmRegHB::loaded();
    QTest::mouseClick(chooser->Option1(0), Qt::LeftButton);
    QTest::mouseClick(chooser->StrEMDB(0), Qt::LeftButton);
    EXPECT_TRUE(frmWgs::loaded());
}

TEST_F(ChooserTest, ALibraryThatDoesNotOpenIsReported)
{
    QFile bad(dataPath() + "/坏资源.QBD");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database");
    bad.close();
    com::Ptr<_clsRegEx> keep = Engine();
    BoxEngine* boxes = engine;
    EXPECT_FALSE(openManager("坏"));
    EXPECT_TRUE(boxes->lastText().startsWith("资源库《坏》不能打开！")) << boxes->lastText().toStdString();
    EXPECT_FALSE(frmRegHB::loaded());
}

TEST_F(ChooserTest, TheSampleLibraryOpensInTheDocumentManager)
{
    QFile::copy(qbtest::ShippedDir() + "/data/初中物理资源.QBD", dataPath() + "/初中物理资源.QBD");
    QFile(dataPath() + "/初中物理资源.QBD").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    frmWgs* w = openManager("初中物理");
    ASSERT_TRUE(w);
    QStringList mains;
    for (forms::Node* m = w->TreeView1->Nodes().Item(1)->Child(); m; m = m->Next())
        mains << m->Text() + ":" + children(m).join(",");
    EXPECT_EQ(mains, QStringList({"A 教学设计:第一章 声现象,第二章 光现象", "B 实验资料:实验报告,实验图片",
                                  "C 复习备考:期末复习"}));
    EXPECT_EQ(rows(dataPath() + "/初中物理资源.QBD", "select count(*) from 作图表 where 内容 is not null"),
              QStringList{"2"});
    EXPECT_EQ(rows(dataPath() + "/初中物理资源.QBD", "select distinct 类型 from 文档表 order by 类型"),
              QStringList({"CSV", "DOCX", "HTML", "PNG", "TXT"}));
}
