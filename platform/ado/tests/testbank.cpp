#include "platform/ado/tests/testbank.h"

#include <QFile>
#include <sqlite3.h>

namespace adotest {

namespace {

const char* const kSchema[] = {
    "CREATE TABLE 文件表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 章节 TEXT, 套题 TEXT, 知识 TEXT, 题型 TEXT,"
    " 能力 TEXT, 内容 BLOB, 答案1 BLOB, 答案2 TEXT, 检录 TEXT, mDATA DATETIME, TypeBlo INTEGER,"
    " WrongTime INTEGER, RightTime INTEGER)",
    // An index on a name column would hand rows back in name order if the layer let it.
    "CREATE INDEX 文件表章节 ON 文件表(章节, 题型)",
    "CREATE TABLE 题型表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 题型 TEXT, 第一卷 BOOLEAN, 默认 TEXT)",
    "CREATE TABLE 能力表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 能力 TEXT)",
    "CREATE TABLE 章节表 (篇 TEXT, 章 TEXT, 章节 TEXT)",
    "CREATE TABLE 套题表 (模块 TEXT, 套题 TEXT)",
    "CREATE TABLE 知识表 (章节 TEXT, 知识 TEXT)",
    "CREATE TABLE 作图表 (类别 TEXT, 内容 BLOB)",
    "CREATE INDEX 作图表类别 ON 作图表(类别)",
    "CREATE TABLE 元素表 (原子序数 INTEGER, 元素中文名称 TEXT, 元素符号 TEXT, 相对原子质量 REAL)",
    "CREATE TABLE 文档章 (章 TEXT, 节 TEXT)",
    "CREATE TABLE 文档表 (编号 INTEGER PRIMARY KEY AUTOINCREMENT, 节 TEXT, 文档名称 TEXT, 类型 TEXT, "
    "建立时间 TEXT,"
    " 大小 INTEGER, 上传时间 TEXT, 内容 BLOB)",

    "INSERT INTO 文件表(章节,套题,知识,题型,能力,内容,答案1,答案2,检录,mDATA,TypeBlo) VALUES"
    " ('运动','','','选择题','理解',x'504B0001',NULL,'A','物体的运动状态',NULL,1),"
    " ('力','套题一','牛顿定律','填空题','应用',x'00FF00',x'0102','作用@反作用','力的作用是相互的','2026-12-"
    "20',1),"
    " ('运动','','','选择题','应用',x'01',NULL,NULL,'小车在斜面上运动','2026/12/1',1),"
    " ('电场','Set A','','计算题','综合',x'02',NULL,'',  'O''Brien 的电荷',NULL,1),"
    " ('运动','','','计算题','理解',x'03',NULL,'B','匀速运动的小球',NULL,1),"
    " ('Motion','','','选择题','理解',x'04',NULL,'C','English question',NULL,1)",
    "INSERT INTO 题型表(题型,第一卷,默认) VALUES ('选择题',1,'理解'),('填空题',0,'应用'),('计算题',0,'综合')",
    "INSERT INTO 能力表(能力) VALUES ('理解'),('应用'),('综合')",
    "INSERT INTO 章节表(篇,章,章节) VALUES ('力学','第一章','运动'),('电学','第二章','电场'),"
    " ('力学','第二章','力'),('光学','第三章','光的反射'),('力学','第一章','速度'),"
    " ('B篇','第四章','x'),('a篇','第五章','y')",
    "INSERT INTO 套题表(模块,套题) VALUES ('模块二','套题一'),('模块一','Set A'),('模块一','套题三')",
    "INSERT INTO 知识表(章节,知识) VALUES ('力','牛顿定律'),('运动','加速度'),('运动','位移')",
    "INSERT INTO 作图表(类别,内容) VALUES ('力学图形',x'AA'),('电学公式',x'BB'),('光学图形',x'CC')",
    "INSERT INTO 元素表 VALUES (1,'氢','H',1.008),(6,'碳','C',12.011),(8,'氧','O',15.999)",
    "INSERT INTO 文档章(章,节) VALUES ('B教案','第一节'),('A课件','第二节'),('B教案','第三节')",
    "INSERT INTO 文档表(节,文档名称,类型,建立时间,大小,上传时间,内容) VALUES"
    " ('第一节','教案一','doc','2026年01月05日',12,'2026年02月01日',x'D0CF11E0')",
};

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

bool Raw(const QString& path, const QStringList& statements)
{
    sqlite3* db = openRaw(path);
    if (!db)
        return false;
    bool ok = true;
    for (const QString& s : statements) {
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
    }
    sqlite3_close(db);
    return ok;
}

bool MakeBank(const QString& path)
{
    QFile::remove(path);
    QStringList all;
    for (const char* s : kSchema)
        all << QString::fromUtf8(s);
    return Raw(path, all);
}

QString RawQuery(const QString& path, const QString& sql)
{
    sqlite3* db = openRaw(path);
    if (!db)
        return QStringLiteral("<no db>");
    sqlite3_stmt* st = nullptr;
    QStringList rows;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<error>");
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList f;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            f << (sqlite3_column_type(st, i) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        rows << f.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows.join(u';');
}

bool AddQuestions(const QString& path, int rows, int blobBytes)
{
    sqlite3* db = openRaw(path);
    if (!db)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO 文件表(章节,套题,知识,题型,能力,内容,答案1,答案2,检录,mDATA,TypeBlo)"
                       " VALUES (?,'','','选择题','理解',?,NULL,'A',?,NULL,1)",
                       -1, &st, nullptr);
    QByteArray blob(blobBytes, '\0');
    bool ok = true;
    for (int i = 0; i < rows && ok; ++i) {
        for (int b = 0; b < blob.size(); ++b)
            blob[b] = char((i * 31 + b * 7) & 0xff);
        const QByteArray chapter = QStringLiteral("第%1节").arg(i % 17).toUtf8();
        const QByteArray key = QStringLiteral("第%1题的题干文字").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, chapter.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, key.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace adotest
