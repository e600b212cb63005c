#include "platform/ado/ado.h"

#include "platform/ado/jet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ado {

namespace {

const QString kNotOpen = QStringLiteral("数据库未打开");
const QString kInUse = QStringLiteral("数据库文件已被打开");
const QString kNoFile = QStringLiteral("数据库文件不存在");
const QString kNotDb = QStringLiteral("不是数据库文件");
const QString kTruncated = QStringLiteral("数据库文件不完整");
const QString kReadOnly = QStringLiteral("记录集是只读的");
const QString kNoRow = QStringLiteral("没有当前记录");

QByteArray encode(const QString& path)
{
    return QFile::encodeName(path);
}

// SQLite reads "file:" names as URIs; an absolute path never starts so.
QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

quint32 be32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

bool hotJournal(const QString& dbPath)
{
    QFile j(dbPath + QStringLiteral("-journal"));
    if (!j.open(QIODevice::ReadOnly))
        return false;
    static const uchar magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const QByteArray head = j.read(8);
    return head.size() == 8 && std::memcmp(head.constData(), magic, 8) == 0;
}

// A whole SQLite file: the header is there and the file holds every page it counts.
bool checkHeader(int fd, const QString& path, QString* why)
{
    struct stat st;
    uchar h[100];
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 100 || pread(fd, h, 100, 0) != 100 ||
        std::memcmp(h, "SQLite format 3", 16) != 0) {
        *why = kNotDb;
        return false;
    }
    quint32 page = quint32(h[16]) << 8 | h[17];
    if (page == 1)
        page = 65536;
    if (page < 512 || (page & (page - 1)) != 0) {
        *why = kNotDb;
        return false;
    }
    if (hotJournal(path))
        return true; // SQLite rolls the interrupted change back; sizes may differ until then
    const quint32 pages = be32(h + 28);
    if (st.st_size % page != 0 ||
        (be32(h + 92) == be32(h + 24) && pages > 0 && quint64(st.st_size) < quint64(pages) * page)) {
        *why = kTruncated;
        return false;
    }
    return true;
}

// An open file description holding a flock: separate descriptions conflict even within one
// process, so two connections here exclude each other as two processes do.
int lockFile(const QString& path, bool exclusive, QString* why)
{
    const int fd = ::open(encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = errno == ENOENT ? kNoFile : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // Where the file system has no flock, SQLite's own lock is the only one.
    if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        *why = kInUse;
        return -1;
    }
    return fd;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void syncFolder(const QString& file)
{
    const int fd =
        ::open(encode(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

enum class Kind { Plain, Date, Bool };

Kind kindOf(const char* decl)
{
    if (!decl)
        return Kind::Plain;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return Kind::Date;
    if (d.contains("BOOL") || d.contains("BIT") || d.contains("YESNO") || d.contains("LOGICAL"))
        return Kind::Bool;
    return Kind::Plain;
}

QVariant parseDate(const QString& s)
{
    static const char* const dateTimes[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy/M/d H:mm:ss",
                                            "yyyy-M-d H:mm:ss"};
    static const char* const dates[] = {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy年M月d日"};
    const QString t = s.trimmed();
    for (const char* f : dateTimes) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromUtf8(f));
        if (dt.isValid())
            return dt;
    }
    for (const char* f : dates) {
        const QDate d = QDate::fromString(t, QString::fromUtf8(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return s;
}

QVariant columnValue(sqlite3_stmt* st, int i, Kind kind)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, i);
        if (kind == Kind::Bool)
            return QVariant(v != 0);
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        QString s = n > 0 ? QString::fromUtf8(p, n) : QString(u""_qs);
        if (kind == Kind::Date && !s.isEmpty())
            return parseDate(s);
        return QVariant(s);
    }
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, i);
        const int n = sqlite3_column_bytes(st, i);
        return QVariant(n > 0 ? QByteArray(static_cast<const char*>(p), n) : QByteArray(""));
    }
    default:
        return QVariant();
    }
}

int bindValue(sqlite3_stmt* st, int idx, const QVariant& v)
{
    if (IsNull(v))
        return sqlite3_bind_null(st, idx);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return sqlite3_bind_zeroblob(st, idx, 0);
        return sqlite3_bind_blob64(st, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, idx, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(st, idx, v.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, idx, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, idx, v.toDouble());
    case QMetaType::QDateTime:
        return sqlite3_bind_text(st, idx,
                                 v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    case QMetaType::QDate:
        return sqlite3_bind_text(st, idx, v.toDate().toString(u"yyyy-MM-dd"_qs).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(st, idx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

QString quoteName(const QString& name)
{
    if (name.startsWith(u'[') || name.startsWith(u'"'))
        return name;
    return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"';
}

struct Column
{
    QString name;
    Kind kind = Kind::Plain;
    QString origin;     // the table's column behind it; empty for an expression
    bool rowid = false; // the INTEGER PRIMARY KEY
};

} // namespace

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

// ---------------------------------------------------------------- Connection

void ConnectionImpl::close()
{
    while (!sets.empty())
        (*sets.begin())->close();
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
        // Exclusive mode leaves an emptied journal behind; nobody else can be using it.
        if (exclusive && !hotJournal(file))
            QFile::remove(file + QStringLiteral("-journal"));
    }
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
    path.clear();
    file.clear();
}

Connection::Connection() : d(std::make_shared<ConnectionImpl>()) {}

Connection::~Connection()
{
    d->close();
}

bool Connection::Open(const QString& dbPath, ShareMode mode)
{
    d->close();
    d->error.clear();
    if (dbPath.isEmpty())
        return d->fail(kNoFile);
    const QString file = absolute(dbPath);
    const bool exclusive = mode != adModeShareDenyNone;
    QString why;
    const int fd = lockFile(file, exclusive, &why);
    if (fd < 0)
        return d->fail(why);
    if (!checkHeader(fd, file, &why)) {
        ::close(fd);
        return d->fail(why);
    }
    d->lockFd = fd;
    d->exclusive = exclusive;
    d->file = file;
    // A connection belongs to one thread: SQLite need not lock around every call.
    if (sqlite3_open_v2(encode(file).constData(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        d->failDb();
        const QString keep = d->error;
        d->close();
        return d->fail(keep);
    }
    sqlite3_extended_result_codes(d->db, 1);
    jet::Register(d->db);
    bool ok;
    if (exclusive) {
        // SQLite's own lock, held until the close, keeps out programs that ignore ours.
        sqlite3_busy_timeout(d->db, 0);
        ok = d->exec("PRAGMA locking_mode=EXCLUSIVE") && d->exec("SELECT count(*) FROM sqlite_master") &&
             d->exec("BEGIN EXCLUSIVE") && d->exec("COMMIT");
    } else {
        sqlite3_busy_timeout(d->db, 2000);
        ok = d->exec("SELECT count(*) FROM sqlite_master");
    }
    if (!ok) {
        const QString keep = d->error;
        d->close();
        return d->fail(keep);
    }
    d->path = dbPath;
    return true;
}

void Connection::Close()
{
    d->close();
}

ObjectStateEnum Connection::State() const
{
    return d->db ? adStateOpen : adStateClosed;
}

QString Connection::ConnectionString() const
{
    return d->path;
}

QString Connection::LastError() const
{
    return d->error;
}

Recordset Connection::Execute(const QString& sql, qint64* RecordsAffected, bool* ok)
{
    Recordset rs;
    if (RecordsAffected)
        *RecordsAffected = 0;
    auto done = [&](bool good) {
        if (ok)
            *ok = good;
        return std::move(rs);
    };
    d->error.clear();
    if (!d->db)
        return (d->fail(kNotOpen), done(false));
    const jet::Statement st = jet::Translate(sql);
    if (!st.error.isEmpty())
        return (d->fail(st.error), done(false));
    if (!st.targetFile.isEmpty())
        return done(d->copyInto(st, RecordsAffected));

    sqlite3_stmt* stmt = d->prepare(st.sql);
    if (!stmt)
        return done(false);
    if (sqlite3_column_count(stmt) > 0) {
        auto& r = *rs.d;
        r.conn = d;
        r.mode = RecordsetImpl::Forward;
        r.stmt = stmt;
        d->sets.insert(&r);
        r.setColumns(stmt);
        if (!r.stepForward()) {
            r.close();
            return done(false);
        }
        r.empty = r.eof;
        return done(true);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool good = rc == SQLITE_DONE;
    if (!good)
        d->failDb();
    else if (RecordsAffected)
        *RecordsAffected = sqlite3_changes64(d->db);
    sqlite3_finalize(stmt);
    return done(good);
}

// Rows of the open file go into another file through a connection of its own, closed again
// at once: nothing of the other file stays open, whatever record sets are still reading here.
bool ConnectionImpl::copyInto(const jet::Statement& st, qint64* affected)
{
    // The file is a bound name, never spliced into statement text; it must be a whole database.
    const QString target = absolute(st.targetFile);
    QString why;
    const int fd = lockFile(target, false, &why);
    if (fd < 0)
        return fail(why);
    sqlite3* out = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok = checkHeader(fd, target, &why) || fail(why);
    if (ok && !st.sql.isEmpty())
        ok = (rows = prepare(st.sql)) != nullptr;
    if (ok) {
        ok = sqlite3_open_v2(encode(target).constData(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr) == SQLITE_OK;
        if (out) {
            jet::Register(out);
            sqlite3_busy_timeout(out, 2000);
        }
    }
    auto outFailed = [&] { return fail(QString::fromUtf8(out ? sqlite3_errmsg(out) : "out of memory")); };
    if (ok) {
        QString text = st.targetInsert;
        if (rows) {
            QStringList marks;
            for (int i = 0; i < sqlite3_column_count(rows); ++i)
                marks << QStringLiteral("?");
            text += QStringLiteral(" VALUES(") + marks.join(u',') + u')';
        }
        const QByteArray u = text.toUtf8();
        ok = (sqlite3_prepare_v2(out, u.constData(), int(u.size()), &insert, nullptr) == SQLITE_OK &&
              insert) ||
             outFailed();
    }
    ok = ok && (sqlite3_exec(out, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK || outFailed());
    qint64 n = 0;
    if (ok && !rows) {
        ok = sqlite3_step(insert) == SQLITE_DONE || outFailed();
        n = sqlite3_changes64(out);
    }
    while (ok && rows) {
        const int rc = sqlite3_step(rows);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            ok = failDb();
            break;
        }
        for (int i = 0; i < sqlite3_column_count(rows); ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(rows, i));
        ok = sqlite3_step(insert) == SQLITE_DONE || outFailed();
        sqlite3_reset(insert);
        ++n;
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    if (out && sqlite3_get_autocommit(out) == 0)
        ok = ok ? (sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || outFailed())
                : (sqlite3_exec(out, "ROLLBACK", nullptr, nullptr, nullptr), false);
    sqlite3_close_v2(out);
    ::close(fd);
    if (ok && affected)
        *affected = n;
    return ok;
}

bool Connection::BeginTrans()
{
    d->error.clear();
    return d->db ? d->exec("BEGIN") : d->fail(kNotOpen);
}

bool Connection::CommitTrans()
{
    d->error.clear();
    return d->db ? d->exec("COMMIT") : d->fail(kNotOpen);
}

bool Connection::RollbackTrans()
{
    d->error.clear();
    return d->db ? d->exec("ROLLBACK") : d->fail(kNotOpen);
}

// ---------------------------------------------------------------- Field

Variant Field::Value() const
{
    return rs_ ? rs_->value(index_) : Variant();
}

void Field::setValue(const Variant& v)
{
    if (!rs_ || index_ < 0)
        return;
    RecordsetImpl& r = *rs_;
    if (!r.editable || r.cols[size_t(index_)].origin.isEmpty()) {
        r.fail(kReadOnly);
        return;
    }
    if (!r.adding && !r.onRow()) {
        r.fail(kNoRow);
        return;
    }
    r.staged[index_] = v;
}

QString Field::Name() const
{
    return rs_ && index_ < int(rs_->cols.size()) ? rs_->cols[size_t(index_)].name : QString();
}

qint64 Field::ActualSize() const
{
    const Variant v = Value();
    if (IsNull(v))
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.toString().size();
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_unique<RecordsetImpl>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&& o) noexcept : d(std::move(o.d))
{
    o.d = std::make_unique<RecordsetImpl>();
}
Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) {
        d = std::move(o.d);
        o.d = std::make_unique<RecordsetImpl>();
    }
    return *this;
}

bool Recordset::Open(const QString& sql, Connection& conn, CursorType cursor, LockType lock)
{
    Close();
    ConnectionImpl& c = *conn.d;
    c.error.clear();
    if (!c.db)
        return c.fail(kNotOpen);
    const jet::Statement st = jet::Translate(sql);
    if (!st.error.isEmpty())
        return c.fail(st.error);
    // A record set is opened on a select only; nothing else is run on the way.
    if (!st.select || !st.targetFile.isEmpty())
        return c.fail(QStringLiteral("语句不返回记录"));
    if (cursor == adOpenForwardOnly) {
        bool ok = false;
        *this = conn.Execute(sql, nullptr, &ok);
        return ok && State() == adStateOpen;
    }
    RecordsetImpl& r = *d;
    r.conn = conn.d;
    c.sets.insert(&r);
    if (!st.table.isEmpty()) {
        sqlite3_stmt* keys =
            c.prepare(QStringLiteral("SELECT _rowid_ FROM ") + st.table + u' ' + st.whereClause);
        r.rowStmt = c.prepare(QStringLiteral("SELECT ") + st.selectList + QStringLiteral(" FROM ") +
                              st.table + QStringLiteral(" WHERE _rowid_=?"));
        if (keys && r.rowStmt) {
            int rc;
            while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
                r.keys.push_back(sqlite3_column_int64(keys, 0));
            sqlite3_finalize(keys);
            if (rc != SQLITE_DONE) {
                c.failDb();
                r.close();
                return false;
            }
            r.mode = RecordsetImpl::Keyset;
            r.table = st.table;
            r.editable = lock != adLockReadOnly;
            r.gone.assign(r.keys.size(), 0);
            r.setColumns(r.rowStmt);
            r.pos = 0;
            return true;
        }
        sqlite3_finalize(keys);
        sqlite3_finalize(r.rowStmt);
        r.rowStmt = nullptr;
        c.error.clear(); // not a table select after all (a view, a subquery): read it whole
    }
    sqlite3_stmt* all = c.prepare(st.sql);
    if (!all) {
        r.close();
        return false;
    }
    r.setColumns(all);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::vector<QVariant> values(r.cols.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = columnValue(all, int(i), r.cols[i].kind);
        r.rows.push_back(std::move(values));
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        c.failDb();
        r.close();
        return false;
    }
    r.mode = RecordsetImpl::Static;
    r.pos = 0;
    return true;
}

void Recordset::Close()
{
    d->close();
}

ObjectStateEnum Recordset::State() const
{
    return d->mode == RecordsetImpl::Closed ? adStateClosed : adStateOpen;
}

bool Recordset::EOF() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
        return true;
    case RecordsetImpl::Forward:
        return d->eof;
    default:
        return !d->adding && d->pos >= d->size();
    }
}

bool Recordset::BOF() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
        return true;
    case RecordsetImpl::Forward:
        return d->empty;
    default:
        return !d->adding && (d->pos < 0 || RecordCount() == 0);
    }
}

void Recordset::MoveFirst()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        if (r.atFirst)
            return;
        // Forward-only: run the statement again from its start.
        sqlite3_reset(r.stmt);
        r.atFirst = true;
        r.stepForward();
        return;
    }
    if (!r.readyToMove())
        return;
    r.pos = 0;
    r.skipGone(1);
}

void Recordset::MoveNext()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        if (!r.eof) {
            r.atFirst = false;
            r.stepForward();
        }
        return;
    }
    if (!r.readyToMove())
        return;
    if (r.pos < r.size())
        ++r.pos;
    r.skipGone(1);
}

void Recordset::MovePrevious()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        r.fail(QStringLiteral("只进记录集不能后退"));
        return;
    }
    if (!r.readyToMove())
        return;
    if (r.pos >= 0)
        --r.pos;
    r.skipGone(-1);
}

void Recordset::MoveLast()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        r.fail(QStringLiteral("只进记录集不能后退"));
        return;
    }
    if (!r.readyToMove())
        return;
    r.pos = r.size() - 1;
    r.skipGone(-1);
    if (r.pos < 0)
        r.pos = r.size();
}

qint64 Recordset::RecordCount() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
    case RecordsetImpl::Forward:
        return -1;
    case RecordsetImpl::Static:
        return qint64(d->rows.size());
    case RecordsetImpl::Keyset:
        break;
    }
    return qint64(std::count(d->gone.begin(), d->gone.end(), 0));
}

int Recordset::FieldsCount() const
{
    return d->mode == RecordsetImpl::Closed ? 0 : int(d->cols.size());
}

Field Recordset::Fields(int index)
{
    if (d->mode == RecordsetImpl::Closed || index < 0 || index >= int(d->cols.size()))
        return Field(nullptr, -1);
    return Field(d.get(), index);
}

Field Recordset::Fields(const QString& name)
{
    const auto it = d->byName.constFind(name.trimmed().toCaseFolded());
    if (d->mode == RecordsetImpl::Closed || it == d->byName.constEnd())
        return Field(nullptr, -1);
    return Field(d.get(), *it);
}

namespace {

struct Criterion
{
    int column = -1;
    QString op; // = <> < > <= >= like
    QVariant value;
    bool isText = false;
};

bool parseCriterion(const QString& text, RecordsetImpl& r, Criterion* c)
{
    static const QRegularExpression re(
        uR"(^\s*(\[[^\]]+\]|[^\s=<>!]+)\s*(<>|!=|<=|>=|=|<|>|\blike\b)\s*(.*?)\s*$)"_qs,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(1);
    if (name.startsWith(u'['))
        name = name.mid(1, name.size() - 2);
    const auto it = r.byName.constFind(name.toCaseFolded());
    if (it == r.byName.constEnd())
        return false;
    c->column = *it;
    c->op = m.captured(2).toLower();
    if (c->op == u"!=")
        c->op = u"<>"_qs;
    const QString v = m.captured(3);
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) {
        c->value = v.mid(1, v.size() - 2).replace(u"''"_qs, u"'"_qs);
        c->isText = true;
    } else if (v.size() >= 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        const QString d = v.mid(1, v.size() - 2).trimmed();
        const QDate us = QDate::fromString(d, u"M/d/yyyy"_qs); // Jet's own literal order
        c->value = us.isValid() ? QVariant(QDateTime(us, QTime(0, 0))) : parseDate(d);
        if (c->value.typeId() != QMetaType::QDateTime)
            return false;
    } else if (v.compare(u"null"_qs, Qt::CaseInsensitive) == 0) {
        if (c->op != u"=" && c->op != u"<>")
            return false;
    } else {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            return false;
        c->value = n;
    }
    return c->op != u"like" || c->isText;
}

bool matches(const Criterion& c, const QVariant& v)
{
    if (IsNull(c.value))
        return (c.op == u"=") == IsNull(v);
    if (IsNull(v))
        return false;
    int cmp;
    if (c.op == u"like")
        return jet::Like(v.toString(), c.value.toString());
    if (c.isText) {
        cmp = jet::CompareText(v.typeId() == QMetaType::QDateTime
                                   ? v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs)
                                   : v.toString(),
                               c.value.toString());
    } else if (c.value.typeId() == QMetaType::QDateTime) {
        if (v.typeId() != QMetaType::QDateTime)
            return false;
        const QDateTime a = v.toDateTime(), b = c.value.toDateTime();
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        bool ok = false;
        const double a = v.toDouble(&ok), b = c.value.toDouble();
        if (!ok)
            return false;
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    }
    if (c.op == u"=")
        return cmp == 0;
    if (c.op == u"<>")
        return cmp != 0;
    if (c.op == u"<")
        return cmp < 0;
    if (c.op == u">")
        return cmp > 0;
    if (c.op == u"<=")
        return cmp <= 0;
    return cmp >= 0;
}

} // namespace

bool Recordset::Find(const QString& criteria, qint64 skip, SearchDirectionEnum direction)
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Closed)
        return r.fail(kNotOpen);
    Criterion c;
    if (!parseCriterion(criteria, r, &c))
        return r.fail(QStringLiteral("查找条件无效：") + criteria);
    if ((r.adding || !r.staged.empty()) && !r.update())
        return false;
    if (r.mode == RecordsetImpl::Forward) {
        if (direction == adSearchBackward)
            return r.fail(QStringLiteral("只进记录集不能后退"));
        for (qint64 i = 0; i < skip && !r.eof; ++i)
            MoveNext();
        for (; !r.eof; MoveNext())
            if (matches(c, r.value(c.column)))
                return true;
        return false;
    }
    const qint64 n = r.size();
    const bool keyset = r.mode == RecordsetImpl::Keyset;
    if (direction == adSearchForward) {
        for (qint64 i = std::max<qint64>(r.pos, 0) + skip; i < n; ++i) {
            if (keyset && r.gone[size_t(i)])
                continue;
            if (matches(c, r.findValue(i, c.column))) {
                r.pos = i;
                return true;
            }
        }
        r.pos = n;
    } else {
        for (qint64 i = std::min<qint64>(r.pos, n - 1) - skip; i >= 0; --i) {
            if (keyset && r.gone[size_t(i)])
                continue;
            if (matches(c, r.findValue(i, c.column))) {
                r.pos = i;
                return true;
            }
        }
        r.pos = -1;
    }
    return false;
}

bool Recordset::AddNew()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (!r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    if ((r.adding || !r.staged.empty()) && !r.update())
        return false;
    r.adding = true;
    r.staged.clear();
    return true;
}

bool RecordsetImpl::update()
{
    if (!adding && staged.empty())
        return true;
    ConnectionImpl& c = *conn;
    QString sqlText;
    std::vector<const QVariant*> values;
    if (adding) {
        QStringList names, marks;
        for (auto& [i, v] : staged) {
            names << quoteName(cols[size_t(i)].origin);
            marks << QStringLiteral("?");
            values.push_back(&v);
        }
        sqlText = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                        .arg(table, names.join(u','), marks.join(u','));
    } else {
        if (!onRow())
            return fail(kNoRow);
        QStringList sets;
        for (auto& [i, v] : staged) {
            sets << quoteName(cols[size_t(i)].origin) + QStringLiteral("=?");
            values.push_back(&v);
        }
        sqlText = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(table, sets.join(u','));
    }
    sqlite3_stmt* st = c.prepare(sqlText);
    if (!st)
        return false;
    int idx = 1;
    for (const QVariant* v : values)
        bindValue(st, idx++, *v);
    if (!adding)
        sqlite3_bind_int64(st, idx, keys[size_t(pos)]);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return c.failDb();
    if (adding) {
        keys.push_back(sqlite3_last_insert_rowid(c.db));
        gone.push_back(0);
        pos = qint64(keys.size()) - 1;
    } else {
        for (auto& [i, v] : staged)
            if (cols[size_t(i)].rowid && !IsNull(v))
                keys[size_t(pos)] = v.toLongLong();
    }
    adding = false;
    staged.clear();
    rowPos = -1;
    return true;
}

bool Recordset::Update()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode != RecordsetImpl::Keyset || !r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    return r.update();
}

void Recordset::CancelUpdate()
{
    d->adding = false;
    d->staged.clear();
}

bool Recordset::Delete()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode != RecordsetImpl::Keyset || !r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    if (r.adding) {
        CancelUpdate();
        return true;
    }
    if (!r.onRow())
        return r.fail(kNoRow);
    sqlite3_stmt* st = r.conn->prepare(QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(r.table));
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, r.keys[size_t(r.pos)]);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return r.conn->failDb();
    r.gone[size_t(r.pos)] = 1;
    r.staged.clear();
    r.rowPos = -1;
    return true;
}

// ---------------------------------------------------------------- Stream

void Stream::Open()
{
    data_.clear();
    open_ = true;
}

void Stream::Close()
{
    data_.clear();
    open_ = false;
}

void Stream::Write(const QByteArray& bytes)
{
    if (open_)
        data_ += bytes;
}

QByteArray Stream::Read() const
{
    return open_ ? data_ : QByteArray();
}

bool Stream::SaveToFile(const QString& path, SaveOptionsEnum options)
{
    if (!open_ || path.isEmpty())
        return false;
    if (options == adSaveCreateNotExist) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        if (f.write(data_) != data_.size()) {
            f.close();
            f.remove();
            return false;
        }
        return f.flush();
    }
    // A reader of the file sees the old or the new bytes, never a part.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data_) != data_.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool Stream::SaveToScratchFile(const QString& path)
{
    if (!open_ || path.isEmpty())
        return false;
    const QString part = path + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = f.write(data_) == data_.size() && f.flush();
    f.close();
    if (!written || ::rename(encode(part).constData(), encode(path).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool Stream::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!open_ || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    data_ = std::move(bytes);
    return true;
}

// ---------------------------------------------------------------- compaction

bool CompactDatabase(const QString& source, const QString& dest)
{
    if (source.isEmpty() || dest.isEmpty())
        return false;
    const QString src = absolute(source), dst = absolute(dest);
    if (src == dst || QFileInfo::exists(dst))
        return false;
    QString why;
    // Held for the whole copy: no connection can open the file meanwhile.
    const int fd = lockFile(src, true, &why);
    if (fd < 0)
        return false;
    bool ok = checkHeader(fd, src, &why);
    sqlite3* db = nullptr;
    if (ok)
        ok = sqlite3_open_v2(encode(src).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        jet::Register(db);
        sqlite3_busy_timeout(db, 0);
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            const QByteArray t = dst.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (ok)
        ok = syncFile(dst);
    if (!ok)
        QFile::remove(dst);
    ::close(fd);
    return ok;
}

bool ReplaceFile(const QString& tmp, const QString& target)
{
    if (tmp.isEmpty() || target.isEmpty())
        return false;
    const QString from = absolute(tmp), to = absolute(target);
    if (from == to || !QFileInfo(from).isFile())
        return false;
    int fd = -1;
    if (QFileInfo::exists(to)) {
        QString why;
        fd = lockFile(to, true, &why); // an open database is not replaced under its connection
        if (fd < 0 || hotJournal(to)) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
    }
    bool ok = syncFile(from) && ::rename(encode(from).constData(), encode(to).constData()) == 0;
    if (ok)
        syncFolder(to);
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace ado
