#include "manager/tests/manager_fixture.h"

#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/basPen.h"
#include "manager/frmMain.h"
#include "manager/frmPPT.h"
#include "manager/frmReg.h"
#include "platform/forms/treeview.h"
#include "platform/win/paths.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace mgrtest {

namespace {

bool writeDocument(const QString& path, const QString& text)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Content().Text(text);
    const bool ok = doc.SaveAs(path);
    doc.Close();
    return ok;
}

// A stored document as an SQL blob literal.
QString document(const QString& text)
{
    const QString path =
        QDir::temp().filePath(QString("qbtk-doc-%1.docx").arg(QCoreApplication::applicationPid()));
    if (!writeDocument(path, text))
        return "NULL";
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    QFile::remove(path);
    return "X'" + QString::fromLatin1(bytes.toHex()) + "'";
}

} // namespace

QList<bool> closeWordCalls;

void ScriptedEngine::CloSeWord(bool value)
{
    closeWordCalls << value;
    ForwardingEngine::CloSeWord(value);
}

void ScriptedEngine::TreeVObj(forms::TreeView* value)
{
    tree = value;
    ForwardingEngine::TreeVObj(value);
}

void ScriptedEngine::ListVObj(forms::ListView* value)
{
    list = value;
    ForwardingEngine::ListVObj(value);
}

QString ScriptedEngine::InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                                   bool)
{
    shown.append({strLabel, strTitle, strText, 0});
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

bool ScriptedEngine::msGBoxXP(const QString& strM, int16_t msGIcon, bool, const QString& strTitle)
{
    shown.append({strM, strTitle, QString(), msGIcon});
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedEngine::SearchFile(const QString& SQLdb, bool IsNotImage)
{
    searches << SQLdb;
    lastSummary = ForwardingEngine::SearchFile(SQLdb, IsNotImage);
    return lastSummary;
}

bool ScriptedEngine::TkUpdate(const QString& mstrSQL)
{
    updates << mstrSQL;
    if (!failUpdateContaining.isEmpty() && mstrSQL.contains(failUpdateContaining))
        return false;
    return ForwardingEngine::TkUpdate(mstrSQL);
}

void ScriptedEngine::AddTvwc(bool BLoZhang, bool mExpanded)
{
    ++treeFills;
    ForwardingEngine::AddTvwc(BLoZhang, mExpanded);
}

void ScriptedEngine::TreeViewNo(const QString& IsZhang, forms::Node* node)
{
    ++leafReads;
    ForwardingEngine::TreeViewNo(IsZhang, node);
}

void ManagerTest::SetUp()
{
    if (qgetenv("QB_DIST_DIR").isEmpty())
        qputenv("QB_DIST_DIR", QB_MANAGER_DIST_DIR);
    if (qgetenv("QB_SOURCE_DIR").isEmpty())
        qputenv("QB_SOURCE_DIR", QB_MANAGER_SOURCE_DIR);
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(QFile::exists(appPath() + "/MSADOX.dll"));
    for (const char* lib : {"QbCore.so", "QlmTbar.so", "XPmenu.so"}) {
        QString error;
        ASSERT_EQ(com::RegisterServer(qbtest::DistDir() + "/" + lib, false, &error), com::S_OK)
            << error.toStdString();
    }
    // Settings start empty; the tests write what they rely on.
    QFile::remove(dataPath() + "/sysFile.ini");
    basCON::IniPath = appPath() + "\\data\\sysFile.ini";
    basCON::ListQuery.clear();
    basCON::TreeMode.clear();
    basCON::ImportDocName.clear();
    closeWordCalls.clear();
    bank = makeBank("初中物理");
    newEngine();
}

void ManagerTest::newEngine()
{
    QString error;
    auto real = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
    ASSERT_TRUE(real) << error.toStdString();
    engine = new ScriptedEngine(real);
    Engine() = com::Ptr<_clsRegEx>(engine);
}

void ManagerTest::TearDown()
{
    frmMain::UnloadWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReg*>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    engine = nullptr;
    ProgramFolderTest::TearDown();
}

QString ManagerTest::makeBank(const QString& name)
{
    const QString path = dataPath() + "/" + name + ".QBD";
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool ManagerTest::sql(const QString& statement)
{
    return Engine() && Engine()->TkUpdate(statement);
}

QString ManagerTest::one(const QString& query)
{
    if (!Engine())
        return {};
    Engine()->strSQL(query);
    auto rs = Engine()->TkRecord();
    if (!rs || rs->EOF())
        return {};
    const ado::Variant v = rs->Fields(0).Value();
    return ado::IsNull(v) ? QString() : v.toString();
}

QString ManagerTest::rows(const QString& query)
{
    if (!Engine())
        return {};
    Engine()->strSQL(query);
    auto rs = Engine()->TkRecord();
    QStringList out;
    for (; rs && !rs->EOF(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    return out.join('|');
}

void ManagerTest::fillSampleBank()
{
    ASSERT_TRUE(Engine()->OpenMdbConn(bank));
    const QStringList statements = {
        "insert into 章节表 values ('第一篇 力学', '第一章 运动', '第一节 速度')",
        "insert into 章节表 values ('第一篇 力学', '第一章 运动', '第二节 加速度')",
        "insert into 章节表 values ('第一篇 力学', '第二章 力', '第一节 速度')",
        "insert into 章节表 values ('第一篇 力学', '第二章 力', '第三节 摩擦')",
        "insert into 套题表 values ('必修一', '期中卷')",
        "insert into 套题表 values ('必修二', '期末卷')",
        "insert into 知识表 values ('第一章 运动', '匀速运动')",
        "insert into 题型表 (题型, 第一卷, 默认) values ('选择题', 1, '识记')",
        "insert into 题型表 (题型, 第一卷, 默认) values ('填空题', 0, '理解')",
        "insert into 能力表 (能力) values ('识记')",
        "insert into 能力表 (能力) values ('理解')",
    };
    for (const QString& s : statements)
        ASSERT_TRUE(sql(s)) << s.toStdString() << " " << Engine()->LastDbError().toStdString();
    // Thirty questions: types and abilities alternate, sections in turn.
    for (int i = 1; i <= 30; ++i) {
        const QString section = i % 3 == 0 ? "第一节 速度" : i % 3 == 1 ? "第二节 加速度" : "第三节 摩擦";
        const QString type = i % 2 ? "选择题" : "填空题";
        const QString ability = i % 4 < 2 ? "识记" : "理解";
        const QString text = i == 7 ? "It's 牛顿第二定律的内容" : QString("第%1题 物体的运动").arg(i);
        const QString content = i == 13 ? "NULL" : document(QString("第%1题 物体的运动").arg(i));
        ASSERT_TRUE(
            sql(QString("insert into 文件表 (章节, 套题, 知识, 题型, 能力, 内容, 答案1, 答案2, 检录) values "
                        "('%1', '期中卷', '匀速运动', '%2', '%3', %4, %5, 'A', '%6')")
                    .arg(section, type, ability, content, i % 5 ? document("答案：B") : QString("NULL"),
                         QString(text).replace("'", "''"))));
    }
}

void InShow(const std::function<void()>& start, const std::function<void()>& during)
{
    QTimer::singleShot(0, during);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the show did not end";
        frmPPT::UnloadWindow();
    });
    guard.start(20000);
    start();
    EXPECT_FALSE(basPen::Running());
}

forms::Node* FindNode(forms::TreeView* tree, const QString& text, forms::Node* under)
{
    for (int i = 1; i <= tree->Nodes().Count(); ++i) {
        forms::Node* n = tree->Nodes().Item(i);
        if (n->Text() == text && (!under || n->Parent() == under))
            return n;
    }
    return nullptr;
}

void ClickToolbar(frmMain* w, const QString& caption)
{
    for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i) {
        forms::Button* b = w->tbToolBar->Buttons().Item(i);
        if (b->Caption() == caption) {
            QTest::mouseClick(b->widget(), Qt::LeftButton, {}, QPoint(10, 10));
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

QStringList ChildTexts(forms::Node* node)
{
    QStringList out;
    for (forms::Node* c = node ? node->Child() : nullptr; c; c = c->Next())
        out << c->Text();
    return out;
}

frmMain* ManagerTest::openMainWindow()
{
    auto* chooser = new frmReg;
    for (int i : chooser->StrEMDB.Indexes())
        if (chooser->StrEMDB(i)->Caption() == "初中物理") {
            chooser->StrEMDB_Click(i);
            break;
        }
    frmMain* w = frmMain::loaded();
    if (w) {
        w->resize(1200, 800);
        QCoreApplication::processEvents();
    }
    return w;
}

} // namespace mgrtest
