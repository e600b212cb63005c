#pragma once
// What the record-set families share inside the library: the connection's and the set's state,
// the messages, the conversion between SQLite values and variants, and the file helpers.
#include "platform/ado/ado.h"

#include "platform/ado/jet.h"

#include <QHash>
#include <QString>
#include <map>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace ado {

inline const QString kNotOpen = QStringLiteral("数据库未打开");
inline const QString kInUse = QStringLiteral("数据库文件已被打开");
inline const QString kNoFile = QStringLiteral("数据库文件不存在");
inline const QString kNotDb = QStringLiteral("不是数据库文件");
inline const QString kTruncated = QStringLiteral("数据库文件不完整");
inline const QString kReadOnly = QStringLiteral("记录集是只读的");
inline const QString kNoRow = QStringLiteral("没有当前记录");

// values.cpp
enum class Kind { Plain, Date, Bool };
// The kind a column's declared type gives its values.
Kind kindOf(const char* decl);
// A stored date text as a date and time; the text itself when it names none.
QVariant parseDate(const QString& s);
QVariant columnValue(sqlite3_stmt* st, int i, Kind kind);
int bindValue(sqlite3_stmt* st, int idx, const QVariant& v);
// A column name quoted for SQLite unless it is quoted already.
QString quoteName(const QString& name);

// files.cpp
QByteArray encode(const QString& path);
// SQLite reads "file:" names as URIs; an absolute path never starts so.
QString absolute(const QString& path);
// An interrupted change's journal stands beside the file.
bool hotJournal(const QString& dbPath);
// A whole SQLite file: the header is there and the file holds every page it counts.
bool checkHeader(int fd, const QString& path, QString* why);
// An open file description holding a flock: separate descriptions conflict even within one
// process, so two connections here exclude each other as two processes do.
int lockFile(const QString& path, bool exclusive, QString* why);
bool syncFile(const QString& path);
void syncFolder(const QString& file);

struct Column
{
    QString name;
    Kind kind = Kind::Plain;
    QString origin;     // the table's column behind it; empty for an expression
    bool rowid = false; // the INTEGER PRIMARY KEY
};

struct ConnectionImpl
{
    sqlite3* db = nullptr;
    int lockFd = -1;
    bool exclusive = false;
    QString path, file;
    QString error;
    std::set<RecordsetImpl*> sets;
    bool copyInto(const jet::Statement& st, qint64* affected);

    ~ConnectionImpl() { close(); }
    void close();
    bool fail(const QString& why)
    {
        error = why;
        return false;
    }
    bool failDb() { return fail(QString::fromUtf8(sqlite3_errmsg(db))); }
    bool exec(const char* sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
            return true;
        error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
        sqlite3_free(msg);
        return false;
    }
    sqlite3_stmt* prepare(const QString& sql)
    {
        if (!db) {
            fail(kNotOpen);
            return nullptr;
        }
        const QByteArray u = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, &tail) != SQLITE_OK) {
            failDb();
            return nullptr;
        }
        if (!st) {
            fail(QStringLiteral("空语句"));
            return nullptr;
        }
        if (tail && !QByteArray(tail, int(u.constData() + u.size() - tail)).trimmed().isEmpty()) {
            sqlite3_finalize(st);
            fail(QStringLiteral("只能执行一条语句"));
            return nullptr;
        }
        return st;
    }

    // Changes of rows (their text names every column they write) come again and again: their
    // statements are kept reset for the next use, one user at a time. A kept statement is made
    // again by SQLite when the table changed; a select's columns would not be.
    std::multimap<QString, sqlite3_stmt*> spare;
    sqlite3_stmt* reuse(const QString& sql)
    {
        if (auto it = spare.find(sql); it != spare.end()) {
            sqlite3_stmt* st = it->second;
            spare.erase(it);
            return st;
        }
        return prepare(sql);
    }
    void keep(const QString& sql, sqlite3_stmt* st)
    {
        if (!st)
            return;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (!db || spare.size() >= 32)
            sqlite3_finalize(st);
        else
            spare.emplace(sql, st);
    }
    void dropSpare()
    {
        for (auto& [sql, st] : spare)
            sqlite3_finalize(st);
        spare.clear();
    }
};

struct RecordsetImpl
{
    enum Mode { Closed, Forward, Keyset, Static };
    std::shared_ptr<ConnectionImpl> conn;
    Mode mode = Closed;
    bool editable = false;
    std::vector<Column> cols;
    QHash<QString, int> byName;

    // forward-only
    sqlite3_stmt* stmt = nullptr;
    bool eof = true, empty = true, atFirst = true;

    // keyset: the keys, read once; a row's values are read when it becomes current
    QString table;
    std::vector<qint64> keys;
    std::vector<char> gone;
    sqlite3_stmt* rowStmt = nullptr;
    std::map<int, sqlite3_stmt*> columnStmts;
    std::vector<QVariant> row;
    qint64 rowPos = -1;
    bool adding = false;
    std::map<int, QVariant> staged;

    // static
    std::vector<std::vector<QVariant>> rows;

    qint64 pos = 0; // keyset and static: -1 before the first row, size() after the last

    ~RecordsetImpl() { close(); }

    void close()
    {
        sqlite3_finalize(stmt);
        sqlite3_finalize(rowStmt);
        for (auto& [i, s] : columnStmts)
            sqlite3_finalize(s);
        stmt = rowStmt = nullptr;
        columnStmts.clear();
        keys.clear();
        gone.clear();
        rows.clear();
        row.clear();
        staged.clear();
        adding = false;
        editable = false;
        rowPos = -1;
        if (conn)
            conn->sets.erase(this);
        conn.reset();
        mode = Closed;
    }

    bool fail(const QString& why)
    {
        if (conn)
            conn->error = why;
        return false;
    }

    void clearError()
    {
        if (conn)
            conn->error.clear();
    }

    qint64 size() const { return mode == Static ? qint64(rows.size()) : qint64(keys.size()); }

    void setColumns(sqlite3_stmt* st)
    {
        cols.clear();
        byName.clear();
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.kind = kindOf(sqlite3_column_decltype(st, i));
            if (const char* origin = sqlite3_column_origin_name(st, i)) {
                c.origin = QString::fromUtf8(origin);
                const char* db = sqlite3_column_database_name(st, i);
                const char* tab = sqlite3_column_table_name(st, i);
                const char* type = nullptr;
                int pk = 0;
                if (sqlite3_table_column_metadata(conn->db, db, tab, origin, &type, nullptr, nullptr, &pk,
                                                  nullptr) == SQLITE_OK &&
                    pk && type && QByteArray(type).toUpper() == "INTEGER")
                    c.rowid = true;
            }
            if (!byName.contains(c.name.toCaseFolded()))
                byName.insert(c.name.toCaseFolded(), i);
            cols.push_back(c);
        }
    }

    // Forward-only: the statement stands on its first row (or is done).
    bool stepForward()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            eof = false;
            return true;
        }
        eof = true;
        if (rc != SQLITE_DONE)
            return fail(QString::fromUtf8(sqlite3_errmsg(conn->db)));
        return true;
    }

    bool loadRow()
    {
        if (rowPos == pos)
            return true;
        row.assign(cols.size(), QVariant());
        rowPos = pos;
        if (pos < 0 || pos >= size() || gone[size_t(pos)])
            return false;
        sqlite3_bind_int64(rowStmt, 1, keys[size_t(pos)]);
        if (sqlite3_step(rowStmt) == SQLITE_ROW)
            for (size_t i = 0; i < cols.size(); ++i)
                row[i] = columnValue(rowStmt, int(i), cols[i].kind);
        sqlite3_reset(rowStmt);
        return true;
    }

    bool onRow() const
    {
        if (mode == Forward)
            return !eof;
        return pos >= 0 && pos < size() && (mode == Static || !gone[size_t(pos)]);
    }

    QVariant value(int i)
    {
        if (mode == Closed || i < 0 || i >= int(cols.size()))
            return {};
        if (mode == Forward)
            return eof ? QVariant() : columnValue(stmt, i, cols[size_t(i)].kind);
        if (mode == Static)
            return onRow() ? rows[size_t(pos)][size_t(i)] : QVariant();
        if (auto it = staged.find(i); it != staged.end())
            return it->second;
        if (adding || !onRow())
            return {};
        loadRow();
        return row[size_t(i)];
    }

    // The value Find looks at: only the one column is read, not the row's long binaries.
    QVariant findValue(qint64 at, int i)
    {
        if (mode == Static)
            return rows[size_t(at)][size_t(i)];
        if (cols[size_t(i)].origin.isEmpty()) {
            const qint64 keep = pos;
            pos = at;
            loadRow();
            pos = keep;
            return row[size_t(i)];
        }
        sqlite3_stmt*& st = columnStmts[i];
        if (!st) {
            st = conn->prepare(QStringLiteral("SELECT ") + quoteName(cols[size_t(i)].origin) +
                               QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE _rowid_=?"));
            if (!st)
                return {};
        }
        sqlite3_bind_int64(st, 1, keys[size_t(at)]);
        QVariant v;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = columnValue(st, 0, cols[size_t(i)].kind);
        sqlite3_reset(st);
        return v;
    }

    bool update();
    // A closed set cannot move; a pending change is saved before moving, as ADO does.
    bool readyToMove() { return mode != Closed && (adding || !staged.empty() ? update() : true); }
    // Steps past rows deleted from a keyset set, in the given direction.
    void skipGone(int step)
    {
        while (pos >= 0 && pos < size() && mode == Keyset && gone[size_t(pos)])
            pos += step;
    }
};

} // namespace ado
