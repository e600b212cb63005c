#include "resources/tests/resources_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/present/present.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmRegHB.h"
#include "resources/frmWgs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>

namespace zytest {

QString BoxEngine::InputBoxXP(const QString& strLabel, const QString& strTitle, const QString&, bool)
{
    shown.append({strLabel, strTitle, 0});
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

bool BoxEngine::msGBoxXP(const QString& strM, int16_t msGIcon, bool, const QString& strTitle)
{
    shown.append({strM, strTitle, msGIcon});
    return answers.isEmpty() ? false : answers.takeFirst();
}

bool BoxEngine::TkUpdate(const QString& mstrSQL)
{
    if (!failUpdateContaining.isEmpty() && mstrSQL.contains(failUpdateContaining))
        return false;
    return ForwardingEngine::TkUpdate(mstrSQL);
}

void ResourcesTest::SetUp()
{
    if (qgetenv("QB_DIST_DIR").isEmpty())
        qputenv("QB_DIST_DIR", QB_RESOURCES_DIST_DIR);
    if (qgetenv("QB_SOURCE_DIR").isEmpty())
        qputenv("QB_SOURCE_DIR", QB_RESOURCES_SOURCE_DIR);
    ProgramFolderTest::SetUp();
    for (const char* lib : {"QbCore.so", "QlmTbar.so", "XPmenu.so"}) {
        QString error;
        ASSERT_EQ(com::RegisterServer(qbtest::DistDir() + "/" + lib, false, &error), com::S_OK)
            << error.toStdString();
    }
    QDir().mkpath(tempDir());
    basCONHB::TempDir = tempDir();
    basCONHB::LibMode = -1;
    basCONHB::IniPath = appPath() + "\\data\\sysFile.ini";
    forms::script::Reset();
    newEngine();
}

void ResourcesTest::newEngine()
{
    QString error;
    auto real = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
    ASSERT_TRUE(real) << error.toStdString();
    engine = new BoxEngine(real);
    Engine() = com::Ptr<_clsRegEx>(engine);
}

void ResourcesTest::TearDown()
{
    frmWgs::UnloadWindow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmRegHB*>(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto& e = Engine())
        e->CloseMdbConn();
    DropEngine();
    engine = nullptr;
    forms::script::Reset();
    ProgramFolderTest::TearDown();
}

QString ResourcesTest::makeLibrary(const QString& name, const QStringList& folders)
{
    const QString path = dataPath() + "/" + name + "资源.QBD";
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QB_TEMPLATE_LIBRARY, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& f : folders) {
        const QStringList p = f.split('|');
        EXPECT_TRUE(exec(path, QString("insert into 文档章(章,节) values('%1','%2')").arg(p[0], p[1])));
    }
    return path;
}

namespace {

sqlite3* openDb(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

void ResourcesTest::addDocument(const QString& library, const QString& folder, const QString& name,
                                const QString& type, const QByteArray& bytes, const QString& created)
{
    sqlite3* db = openDb(library);
    ASSERT_TRUE(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "insert into 文档表(节,文档名称,类型,建立时间,大小,上传时间,内容) "
                                 "values(?,?,?,?,?,'2026年01月01日',?)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    const QByteArray f = folder.toUtf8(), n = name.toUtf8(), t = type.toUtf8(), c = created.toUtf8();
    sqlite3_bind_text(st, 1, f.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, n.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, t.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, c.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 5, bytes.size() / 1024);
    sqlite3_bind_blob(st, 6, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

QStringList ResourcesTest::rows(const QString& library, const QString& query)
{
    QStringList out;
    // The library the program holds open (exclusively) is read through that connection.
    if (auto& e = Engine(); e && QFileInfo(library).completeBaseName() == e->FileMdb()) {
        e->strSQL(query);
        if (auto rs = e->TkRecord()) {
            for (; !rs->EOF(); rs->MoveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->FieldsCount(); ++i) {
                    const ado::Variant v = rs->Fields(i).Value();
                    cells << (ado::IsNull(v) ? QStringLiteral("NULL") : v.toString());
                }
                out << cells.join('|');
            }
            return out;
        }
    }
    sqlite3* db = openDb(library);
    if (!db)
        return {"(no database)"};
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cells << (sqlite3_column_type(st, i) == SQLITE_NULL
                              ? QStringLiteral("NULL")
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            out << cells.join('|');
        }
    } else {
        out << QString("(error) ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

bool ResourcesTest::exec(const QString& library, const QString& statement)
{
    sqlite3* db = openDb(library);
    if (!db)
        return false;
    const bool ok = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

frmWgs* ResourcesTest::openManager(const QString& name, bool drawingBoard)
{
    auto* chooser = new frmRegHB;
    if (drawingBoard)
        QTest::mouseClick(chooser->Option1(1), Qt::LeftButton);
    for (int i : chooser->StrEMDB.Indexes())
        if (chooser->StrEMDB(i)->Caption() == name) {
            QTest::mouseClick(chooser->StrEMDB(i), Qt::LeftButton);
            break;
        }
    frmWgs* w = frmWgs::loaded();
    if (w) {
        w->resize(1200, 760);
        QCoreApplication::processEvents();
    }
    return w;
}

void CloseBoard()
{
    frmPicHB::UnloadWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto app = word::Application::GetObject())
        app->Quit(word::wdDoNotSaveChanges);
    if (auto p = present::GetObject("PowerPoint.Application"))
        p->Quit();
    picboard::PptObj.reset();
}

forms::Node* findNode(forms::TreeView* t, const QString& text, const QString& parent)
{
    for (int i = 1; i <= t->Nodes().Count(); ++i) {
        forms::Node* n = t->Nodes().Item(i);
        if (n->Text() == text && (parent.isEmpty() || (n->Parent() && n->Parent()->Text() == parent)))
            return n;
    }
    return nullptr;
}

QStringList children(forms::Node* n)
{
    QStringList out;
    for (forms::Node* c = n ? n->Child() : nullptr; c; c = c->Next())
        out << c->Text();
    return out;
}

} // namespace zytest
