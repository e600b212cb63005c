#include "engine/tests/engine_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <sqlite3.h>

namespace enginetest {

void EngineTest::SetUp()
{
    // CTest may hand over only part of the test environment.
    if (qgetenv("QB_DIST_DIR").isEmpty())
        qputenv("QB_DIST_DIR", QB_ENGINE_DIST_DIR);
    if (qgetenv("QB_SOURCE_DIR").isEmpty())
        qputenv("QB_SOURCE_DIR", QB_ENGINE_SOURCE_DIR);
    ProgramFolderTest::SetUp();
    ASSERT_FALSE(qbtest::DistDir().isEmpty());
    ASSERT_TRUE(QFile::exists(appPath() + "/MSADOX.dll"));
    QString error;
    ASSERT_EQ(com::RegisterServer(qbtest::DistDir() + "/QbCore.so", false, &error), com::S_OK)
        << error.toStdString();
}

void EngineTest::TearDown()
{
    DropEngine();
    ProgramFolderTest::TearDown();
}

com::Ptr<_clsRegEx> EngineTest::newEngine()
{
    QString error;
    auto engine = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
    EXPECT_TRUE(engine) << error.toStdString();
    return engine;
}

QString EngineTest::makeBank(const QString& name)
{
    const QString path = dataPath() + "/" + name + ".QBD";
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString EngineTest::backslashed(const QString& path)
{
    QString p = path;
    return p.replace('/', '\\');
}

namespace {

struct Db
{
    explicit Db(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Db() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

} // namespace

qint64 countRows(const QString& dbFile, const QString& table)
{
    Db d(dbFile);
    if (!d.db)
        return -1;
    sqlite3_stmt* st = nullptr;
    const QByteArray q = ("select count(*) from \"" + table + "\"").toUtf8();
    if (sqlite3_prepare_v2(d.db, q.constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    qint64 n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

bool runSql(const QString& dbFile, const QString& sql)
{
    Db d(dbFile);
    return d.db && sqlite3_exec(d.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QStringList tableColumns(const QString& dbFile, const QString& table)
{
    Db d(dbFile);
    QStringList cols;
    if (!d.db)
        return cols;
    sqlite3_stmt* st = nullptr;
    const QByteArray q = ("pragma table_info(\"" + table + "\")").toUtf8();
    if (sqlite3_prepare_v2(d.db, q.constData(), -1, &st, nullptr) != SQLITE_OK)
        return cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return cols;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString helperProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + "/" + name;
}

} // namespace enginetest
