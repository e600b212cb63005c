// The bank file on disk: its header and size checked, its lock, syncs to disk.
#include "platform/ado/ado_impl.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado {

QByteArray encode(const QString& path)
{
    return QFile::encodeName(path);
}

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

namespace {

quint32 be32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

} // namespace

bool hotJournal(const QString& dbPath)
{
    QFile j(dbPath + QStringLiteral("-journal"));
    if (!j.open(QIODevice::ReadOnly))
        return false;
    static const uchar magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const QByteArray head = j.read(8);
    return head.size() == 8 && std::memcmp(head.constData(), magic, 8) == 0;
}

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

} // namespace ado
