#include "practice/tests/practice_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/forms/treeview.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"
#include "practice/frmRegXK.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace xktest {

QString BoxEngine::InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                              bool BLoExit)
{
    shown.append({strLabel, strTitle, 0});
    if (realBoxes)
        return ForwardingEngine::InputBoxXP(strLabel, strTitle, strText, BLoExit);
    if (onInput)
        onInput();
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

bool BoxEngine::msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle)
{
    shown.append({strM, strTitle, msGIcon});
    if (realBoxes)
        return ForwardingEngine::msGBoxXP(strM, msGIcon, BLoOx, strTitle);
    return answers.isEmpty() ? false : answers.takeFirst();
}

bool BoxEngine::TkUpdate(const QString& mstrSQL)
{
    updates << mstrSQL;
    if (!failUpdateContaining.isEmpty() && mstrSQL.contains(failUpdateContaining))
        return false;
    return ForwardingEngine::TkUpdate(mstrSQL);
}

forms::Node* FindNode(forms::TreeView* tree, const QString& text)
{
    for (int i = 1; i <= tree->Nodes().Count(); ++i)
        if (forms::Node* n = tree->Nodes().Item(i); n && n->Text() == text)
            return n;
    return nullptr;
}

void PracticeTest::SetUp()
{
    if (qgetenv("QB_DIST_DIR").isEmpty())
        qputenv("QB_DIST_DIR", QB_PRACTICE_DIST_DIR);
    if (qgetenv("QB_SOURCE_DIR").isEmpty())
        qputenv("QB_SOURCE_DIR", QB_PRACTICE_SOURCE_DIR);
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QFile::exists(dataPath() + "/初中物理.QBD"));
    for (const char* lib : {"QbCore.so", "QlmTbar.so", "XPmenu.so"}) {
        QString error;
        ASSERT_EQ(com::RegisterServer(qbtest::DistDir() + "/" + lib, false, &error), com::S_OK)
            << error.toStdString();
    }
    basCONXK::IniPath = appPath() + "\\data\\sysFile.ini";
    forms::script::Reset();
    newEngine();
}

void PracticeTest::newEngine()
{
    QString error;
    auto real = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
    ASSERT_TRUE(real) << error.toStdString();
    engine = new BoxEngine(real);
    Engine() = com::Ptr<_clsRegEx>(engine);
}

void PracticeTest::TearDown()
{
    frmMainXK::UnloadWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmRegXK*>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    engine = nullptr;
    ProgramFolderTest::TearDown();
}

frmMainXK* PracticeTest::openSample()
{
    auto* chooser = new frmRegXK;
    chooser->show();
    controls::XPButton* b = nullptr;
    for (int i : chooser->StrEMDB.Indexes())
        if (chooser->StrEMDB(i)->Caption() == QStringLiteral("初中物理"))
            b = chooser->StrEMDB(i);
    if (!b)
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    return frmMainXK::loaded();
}

QString PracticeTest::one(const QString& query)
{
    if (!Engine())
        return {};
    Engine()->strSQL(query);
    auto rs = Engine()->TkRecord();
    if (!rs || rs->EOF())
        return {};
    return rs->Fields(0).Value().toString();
}

} // namespace xktest
