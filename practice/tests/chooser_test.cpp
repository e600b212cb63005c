// The subject chooser: which files it offers, where their buttons stand, and what a click does.
#include "engine/Engine.h"
#include "platform/ado/ado.h"
#include "platform/forms/script.h"
#include "practice/frmMainXK.h"
#include "practice/frmRegXK.h"
#include "practice/tests/practice_fixture.h"

#include <QFile>
#include <QTest>

using namespace xktest;

namespace {

QStringList shownCaptions(frmRegXK& c)
{
    QStringList out;
    for (int i : c.StrEMDB.Indexes())
        if (c.StrEMDB(i)->Visible())
            out << c.StrEMDB(i)->Caption();
    return out;
}

} // namespace

TEST_F(PracticeTest, ChooserOffersOnlyFilesThatHoldBanks)
{
    const QString sample = dataPath() + "/初中物理.QBD";
    ASSERT_TRUE(QFile::copy(sample, dataPath() + "/自定学科.QBD"));
    ASSERT_TRUE(QFile::copy(sample, dataPath() + "/高中物理导出.QBD"));
    // A resource library with an eight-character name, and a file that is no database at all.
    ASSERT_TRUE(QFile::copy(dataPath() + "/初中物理资源.QBD", dataPath() + "/物理资源.QBD"));
    ASSERT_TRUE(qbtest::WriteBytes(dataPath() + "/坏的文件.QBD", QByteArray(4096, 'x')));
    frmRegXK chooser;
    QStringList captions = shownCaptions(chooser);
    captions.sort();
    EXPECT_EQ(captions, QStringList({"初中物理", "自定学科"}));
    EXPECT_EQ(chooser.Caption(), "Quilmo");
    EXPECT_TRUE(chooser.StrEncry(0)->Visible());
}

TEST_F(PracticeTest, ChooserPlacesOneTwoOrMoreButtons)
{
    const QString sample = dataPath() + "/初中物理.QBD";
    QFile::remove(sample);
    const QStringList names = {"一一一一", "二二二二", "三三三三", "四四四四", "五五五五"};
    struct Case
    {
        int banks;
        std::function<void(frmRegXK&, double W, double w)> check;
    };
    const Case cases[] = {
        {0, [](frmRegXK& c, double, double) { EXPECT_TRUE(shownCaptions(c).isEmpty()); }},
        {1, [](frmRegXK& c, double W, double w) { EXPECT_NEAR(c.StrEMDB(0)->Left(), (W - w) * 0.5, 15); }},
        {2,
         [](frmRegXK& c, double W, double w) {
             EXPECT_NEAR(c.StrEMDB(0)->Left(), (W - w) * 0.25, 15);
             EXPECT_NEAR(c.StrEMDB(1)->Left(), (W - w) * 0.75, 15);
         }},
        {5,
         [](frmRegXK& c, double, double w) {
             EXPECT_NEAR(c.StrEMDB(0)->Left(), 120, 15);
             for (int k = 1; k < 5; ++k) {
                 EXPECT_NEAR(c.StrEMDB(k)->Left(), c.StrEMDB(k - 1)->Left() + 1.1 * w, 15) << k;
                 EXPECT_EQ(c.StrEMDB(k)->Top(), c.StrEMDB(0)->Top());
                 EXPECT_EQ(c.StrEMDB(k)->ToolTipText(), "点击它打开");
             }
         }},
    };
    for (const Case& c : cases) {
        for (const QString& n : names)
            QFile::remove(dataPath() + "/" + n + ".QBD");
        for (int i = 0; i < c.banks; ++i)
            ASSERT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", dataPath() + "/" + names[i] + ".QBD"));
        frmRegXK chooser;
        EXPECT_EQ(shownCaptions(chooser).size(), c.banks);
        c.check(chooser, chooser.ScaleWidth(), chooser.StrEMDB(0)->Width());
    }
}

TEST_F(PracticeTest, ClickOnASubjectOpensItsBankInTheMainWindow)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Caption(), "Quilmo-练习精灵");
    EXPECT_EQ(Engine()->FileMdb(), "初中物理");
    EXPECT_EQ(w->TreeMode, "章节");
    EXPECT_TRUE(FindNode(w->tvwC, "第一篇 声和光"));
    EXPECT_EQ(w->TxList->ListItems().Count(), one("select count(*) from 题型表").toInt());
    EXPECT_EQ(w->ztList->ListItems().Count(), one("select count(*) from 能力表").toInt());
    EXPECT_GT(w->ComboAdd(0)->ListCount(), 0);
    EXPECT_FALSE(frmRegXK::loaded());
}

TEST_F(PracticeTest, ASubjectThatCannotBeOpenedSaysWhyAndTheChooserStays)
{
    // Another program holds the bank.
    ado::Connection holder;
    ASSERT_TRUE(holder.Open(dataPath() + "/初中物理.QBD"));
    auto* chooser = new frmRegXK;
    chooser->show();
    ASSERT_EQ(shownCaptions(*chooser), QStringList({"初中物理"}));
    // The message comes from the fresh engine object, whose boxes are the real ones.
    forms::script::QueueOk();
    QTest::mouseClick(chooser->StrEMDB(0), Qt::LeftButton);
    EXPECT_FALSE(frmMainXK::loaded());
    EXPECT_EQ(frmRegXK::loaded(), chooser);
    EXPECT_TRUE(chooser->isVisible());
    ASSERT_TRUE(Engine());
    EXPECT_TRUE(Engine()->FileMdb().isEmpty()); // a fresh engine object
    const QString said = forms::script::Last().prompt;
    EXPECT_TRUE(said.contains("无法打开学科《初中物理》")) << said.toStdString();
    EXPECT_TRUE(forms::script::Failures().isEmpty());
    holder.Close();
    delete chooser;
}

TEST_F(PracticeTest, AFailedChoiceFromTheWindowReopensThePreviousBankOrShowsNone)
{
    for (bool previousGone : {false, true}) {
        SCOPED_TRACE(previousGone);
        frmMainXK* w = openSample();
        ASSERT_TRUE(w);
        ASSERT_TRUE(FindNode(w->tvwC, "第一篇 声和光"));
        const QString other = dataPath() + "/自定学科.QBD";
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(dataPath() + "/初中物理.QBD", other));
        ado::Connection holder;
        ASSERT_TRUE(holder.Open(other));
        if (previousGone) {
            ASSERT_TRUE(QFile::rename(dataPath() + "/初中物理.QBD", dataPath() + "/初中物理.bak"));
        }
        auto* chooser = new frmRegXK;
        chooser->show();
        controls::XPButton* b = nullptr;
        for (int i : chooser->StrEMDB.Indexes())
            if (chooser->StrEMDB(i)->Caption() == QStringLiteral("自定学科"))
                b = chooser->StrEMDB(i);
        ASSERT_TRUE(b);
        forms::script::QueueOk();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(frmMainXK::loaded(), w);
        // The failed open dropped the engine object: the fresh one shows the real boxes.
        const QString said = forms::script::Last().prompt;
        EXPECT_TRUE(said.startsWith("无法打开学科《自定学科》")) << said.toStdString();
        if (!previousGone) {
            EXPECT_EQ(Engine()->FileMdb(), "初中物理");
            EXPECT_TRUE(said.contains("已重新打开《初中物理》"));
            EXPECT_TRUE(FindNode(w->tvwC, "第一篇 声和光"));
        } else {
            EXPECT_TRUE(Engine()->FileMdb().isEmpty());
            EXPECT_EQ(w->tvwC->Nodes().Count(), 0);
            EXPECT_EQ(w->LVew->ListItems().Count(), 0);
            EXPECT_EQ(w->TxList->ListItems().Count(), 0);
            EXPECT_TRUE(said.contains("现在没有打开的学科"));
            ASSERT_TRUE(QFile::rename(dataPath() + "/初中物理.bak", dataPath() + "/初中物理.QBD"));
        }
        holder.Close();
        frmMainXK::UnloadWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto& e = Engine())
            e->CloseMdbConn();
        newEngine();
    }
}
