// Compacting a bank and replacing a bank file.
#include "platform/ado/ado_impl.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace ado {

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
