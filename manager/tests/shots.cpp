// Saves pictures of the chooser and of the main window at two sizes into $QBTK_SHOTS (or the
// current folder), with a sample bank opened and a question shown.
#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmReg.h"
#include "manager/frmuPZip.h"
#include "manager/tests/manager_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using mgrtest::ManagerTest;

TEST_F(ManagerTest, SaveWindowPictures)
{
    const QString out =
        qEnvironmentVariableIsSet("QBTK_SHOTS") ? qEnvironmentVariable("QBTK_SHOTS") : QDir::currentPath();
    fillSampleBank();
    makeBank("高中化学");
    makeBank("高中数学");
    {
        frmReg chooser;
        chooser.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(chooser.grab().save(out + "/chooser.png"));
    }
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    w->tvwC->Nodes().Item(2)->Expanded(true);
    for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
        if (w->tvwC->Nodes().Item(i)->Text() == "第一节 速度") {
            w->tvwC->Nodes().Item(i)->Selected(true);
            w->tvwC_NodeClick(w->tvwC->Nodes().Item(i));
            break;
        }
    w->LVew->ListItems().Item(2)->Selected(true);
    w->LVew_Click();
    for (QSize s : {QSize(1280, 800), QSize(860, 600)}) {
        w->resize(s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(out + QString("/main-%1x%2.png").arg(s.width()).arg(s.height())));
    }
    w->WindowSta(false);
    w->tvwC->Checkboxes(true);
    w->ztList->ListItems().Item(1)->Checked(true);
    w->tvwC->Nodes().Item(1)->Checked(true);
    w->tvwC_NodeCheck(w->tvwC->Nodes().Item(1));
    w->ztList_ItemCheck(w->ztList->ListItems().Item(1));
    engine->inputs = {"2.5-3"};
    w->TxList->ListItems().Item(1)->Checked(true);
    w->TxList_ItemCheck(w->TxList->ListItems().Item(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(out + "/main-wizard.png"));
    // The maintenance dialog in its three modes.
    {
        QFile f(appPath() + "/高中化学.7z");
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(2048, 'x'));
    }
    for (const char* mode : {"4", "5", "6"}) {
        frmuPZip::Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        basCON::ZipMode = mode;
        frmuPZip* d = frmuPZip::Open();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(out + QString("/maintenance-%1.png").arg(mode)));
    }
    frmuPZip::Close();
}

// The shipped sample bank through the engine object as it stands, with nothing scripted.
TEST_F(ManagerTest, SaveWindowPicturesOfTheSampleBank)
{
    const QString out =
        qEnvironmentVariableIsSet("QBTK_SHOTS") ? qEnvironmentVariable("QBTK_SHOTS") : QDir::currentPath();
    const QString sample = qbtest::ShippedDir() + "/data/初中物理.QBD";
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no sample bank";
    QFile::remove(bank);
    ASSERT_TRUE(QFile::copy(sample, bank));
    QFile::setPermissions(bank, QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(qbtest::ShippedDir() + "/data/sysFile.ini", dataPath() + "/sysFile.ini");
    DropEngine();
    engine = nullptr;
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    if (w->tvwC->Nodes().Count() > 1)
        w->tvwC->Nodes().Item(2)->Expanded(true);
    for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
        if (w->tvwC->Nodes().Item(i)->Image() == 2) {
            w->tvwC->Nodes().Item(i)->Selected(true);
            w->tvwC_NodeClick(w->tvwC->Nodes().Item(i));
            break;
        }
    if (w->LVew->ListItems().Count() > 0) {
        w->LVew->ListItems().Item(1)->Selected(true);
        w->LVew_Click();
    }
    for (QSize s : {QSize(1280, 800), QSize(860, 600)}) {
        w->resize(s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(out + QString("/sample-%1x%2.png").arg(s.width()).arg(s.height())));
    }
}
