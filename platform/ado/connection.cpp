// Connection: opening a bank file, statements, copies into another file, transactions.
#include "platform/ado/ado_impl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ado {

// ---------------------------------------------------------------- Connection

void ConnectionImpl::close()
{
    while (!sets.empty())
        (*sets.begin())->close();
    dropSpare();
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

} // namespace ado
