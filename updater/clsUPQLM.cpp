#include "updater/clsUPQLM.h"

#include "updater/blockwriter.h"

#include "platform/forms/progressbar.h"
#include "platform/net/version.h"
#include "platform/net/wininet.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/win/profile.h"
#include "platform/win/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <climits>
#include <cstdio>

namespace upqlm {

Listed ParseListed(const QString& value)
{
    Listed l;
    const QStringList f = value.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    if (f.isEmpty())
        return l;
    l.version = f[0];
    if (f.size() >= 3) {
        bool ok = false;
        const qint64 size = f[1].toLongLong(&ok);
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
        if (ok && size >= 0 && hex.match(f[2]).hasMatch()) {
            l.size = size;
            l.sha256 = f[2].toLower().toLatin1();
        }
    }
    return l;
}

std::optional<bool> IsNewer(const std::array<uint16_t, 4>& local, const QString& listed)
{
    if (listed.contains('.')) {
        const QStringList parts = listed.split('.');
        if (parts.size() > 4)
            return std::nullopt;
        std::array<uint16_t, 4> v{};
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            const uint n = parts[i].toUInt(&ok);
            if (!ok || n > 0xFFFF || parts[i].startsWith('+'))
                return std::nullopt;
            v[i] = uint16_t(n);
        }
        return v > local;
    }
    // The system's digit form compares as one number, of the listed value's first six
    // characters; it orders versions rightly while the parts keep their digit counts.
    net::FileVersion f;
    f.part = local;
    return vb::Val(listed.left(6)) > vb::Val(net::VersionDigits(f));
}

} // namespace upqlm

using namespace upqlm;

namespace {

QString setting(const QString& key)
{
    return win::GetPrivateProfileString(QStringLiteral("升级"), key, QString(),
                                        win::FixPath(QStringLiteral("data\\sysFile.ini")))
        .trimmed();
}

void DoEvents()
{
    QCoreApplication::processEvents();
}

// A download is written beside its place and moved there in one step once it is complete and
// checked; left unfinished, it is removed. Not synced to the disk: a package is started at
// once and fetched again when lost, and a sync would cost a third of the download.
class PartFile
{
public:
    explicit PartFile(const QString& target) : target_(target)
    {
        file_.setFileName(prefix(target) + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8,
                                                                    16, QChar('0')));
    }
    // What earlier runs that were ended mid-transfer left of this file (one updater runs at a
    // time, so none of them is still being written).
    static void RemoveStale(const QString& target)
    {
        const QFileInfo info(prefix(target));
        QDir folder = info.absoluteDir();
        for (const QString& name :
             folder.entryList({info.fileName() + '*'}, QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
    ~PartFile()
    {
        if (!committed_)
            file_.remove();
    }
    bool open() { return file_.open(QIODevice::WriteOnly | QIODevice::NewOnly); }
    qint64 write(const char* data, qint64 size) { return file_.write(data, size); }
    bool commit()
    {
        file_.close();
        if (file_.error() != QFileDevice::NoError)
            return false;
        committed_ = std::rename(QFile::encodeName(file_.fileName()).constData(),
                                 QFile::encodeName(target_).constData()) == 0;
        return committed_;
    }

private:
    static QString prefix(const QString& target)
    {
        const QFileInfo info(target);
        return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part-");
    }

    QString target_;
    QFile file_;
    bool committed_ = false;
};

bool renameFile(const QString& from, const QString& to)
{
    // One step on the same file system; never the copy that QFile::rename falls back to.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Where the old program file waits while its package starts.
QString asideOf(const QString& programFile)
{
    const QFileInfo info(programFile);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old");
}

// A run ended between moving the old program file aside and starting its package leaves the
// program file aside: it goes back. Beside a program file, it is left over and goes.
void RestoreAside(const QString& programFile)
{
    const QString aside = asideOf(programFile);
    if (!QFileInfo::exists(aside))
        return;
    if (QFileInfo::exists(programFile))
        QFile::remove(aside);
    else
        renameFile(aside, programFile);
}

// Whether the old program file can be moved aside and a new one put in the folder, tried
// before the running program is asked to close: a running program's file can be moved, and it
// is put back at once.
bool CanReplace(const QString& programFile)
{
    const QFileInfo info(programFile);
    QFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                QStringLiteral(".new-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    if (!probe.remove())
        return false;
    if (!info.exists())
        return true;
    const QString aside = asideOf(programFile);
    QFile::remove(aside);
    if (!renameFile(programFile, aside))
        return false;
    return renameFile(aside, programFile);
}

// Room in the data folder for the package and a little more.
bool RoomFor(qint64 size)
{
    const QStorageInfo disk(win::JoinPath(win::AppPath(), QStringLiteral("data")));
    return disk.isValid() && disk.bytesAvailable() - (1 << 20) >= size;
}

} // namespace

clsUPQLM::clsUPQLM(QObject* parent) : QObject(parent) {}

clsUPQLM::~clsUPQLM()
{
    CloseHandles();
    bar_ = nullptr;
}

QString clsUPQLM::ProgramName(const QString& fileName)
{
    static const char* const suite[] = {"QuilmoTK", "QuilmoXK", "QuilmoZY"};
    if (!fileName.endsWith(QStringLiteral(".EXE"), Qt::CaseInsensitive))
        return {};
    const QString base = fileName.chopped(4);
    for (const char* name : suite)
        if (base.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    return {};
}

QString clsUPQLM::listFile() const
{
    return win::JoinPath(win::AppPath(), QStringLiteral("data/UPQLM.TXT"));
}

QString clsUPQLM::DisplayVerInfo(const QString& strPathFile)
{
    cancelled_ = false;
    QFile::remove(listFile());
    const QString program = ProgramName(strPathFile);
    if (program.isEmpty())
        return kNoVersion;
    RestoreAside(win::JoinPath(win::AppPath(), program));
    if (!GetFile(QStringLiteral("UPQLM.TXT")))
        return kNoList;
    const Listed listed = ParseListed(
        win::GetPrivateProfileString(QStringLiteral("升级"), program, QStringLiteral("0"), listFile()));
    const auto local = net::GetFileVersionInfo(win::JoinPath(win::AppPath(), program));
    if (!local)
        return kNoVersion;
    const std::optional<bool> newer = IsNewer(local->part, listed.version);
    if (!newer)
        return kNoList;
    if (!*newer)
        return kUpToDate;
    // Only a package whose size and hash the list gives can be checked before it is started.
    return listed.verifiable() ? kUpdate : kNoList;
}

QString clsUPQLM::FileDown(const QString& mFilName)
{
    cancelled_ = false;
    const QString program = ProgramName(mFilName);
    if (program.isEmpty())
        return kFailed;
    const Listed listed = ParseListed(
        win::GetPrivateProfileString(QStringLiteral("升级"), program, QStringLiteral("0"), listFile()));
    const QString programFile = win::JoinPath(win::AppPath(), program);
    RestoreAside(programFile);
    // What can be known before the transfer is checked first: nothing is fetched for an update
    // that could not go through.
    if (!listed.verifiable() || !RoomFor(listed.size) || !CanReplace(programFile))
        return kFailed;
    if (!GetFile(program + QStringLiteral(".EXE"), &listed)) {
        CloseHandles();
        return cancelled_ ? kCancelled : kFailed;
    }
    const QString package = mLocalFile;
    const auto fail = [&package] {
        QFile::remove(package);
        return kFailed;
    };
    QFile::setPermissions(package, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The package is in place and checked, and the old program file can be replaced: only now
    // is the running program asked to close.
    if (!CanReplace(programFile) || !win::CloseProgram(programFile, kCloseGraceMs))
        return fail();
    for (int i = 0; i < 3; ++i)
        DoEvents();
    // The old program file is moved aside rather than deleted, so that it can come back when
    // the package does not start.
    const QString aside = asideOf(programFile);
    const bool hadProgram = QFileInfo(programFile).isFile();
    if (hadProgram) {
        QFile::remove(aside);
        if (!renameFile(programFile, aside))
            return fail();
    }
    if (win::Shell(package, {QStringLiteral("/verysilent"), QStringLiteral("sp-")}, false, nullptr,
                   win::AppPath()) <= 0) {
        if (hadProgram)
            renameFile(aside, programFile);
        return fail();
    }
    QFile::remove(aside);
    return kDone;
}

bool clsUPQLM::GetFile(const QString& name, const Listed* expect)
{
    const QString server = setting(QStringLiteral("服务器"));
    mLocalFile = win::JoinPath(win::AppPath(), QStringLiteral("data/") + name);
    PartFile::RemoveStale(mLocalFile);
    if (!server.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return false;
    QString base = server;
    while (base.endsWith('/'))
        base.chop(1);
    mUrl = base + QStringLiteral("/ZeziDO/") + name;
    const qint64 cap = expect ? expect->size : kMaxListBytes;
    OpenURL(cap);
    if (mHeaders.isEmpty() || !mConnected) {
        CloseHandles();
        return false;
    }
    bool ok = false;
    const QString text = GetHeader(QStringLiteral("Content-Length"));
    const qint64 length = text.toLongLong(&ok);
    if (!ok || length < 0 || length > cap || text.startsWith('+') || (expect && length != expect->size)) {
        CloseHandles();
        return false;
    }
    return SaveToFile(length, expect);
}

void clsUPQLM::OpenURL(qint64 maxBytes)
{
    mConnected = true;
    net::InternetOptions options;
    const QString ca = setting(QStringLiteral("证书"));
    if (!ca.isEmpty())
        options.caFile = win::FixPath(ca);
    options.firstByteMs = deadlines_.firstByteMs;
    options.minBytesPerSecond = deadlines_.minBytesPerSecond;
    options.windowMs = deadlines_.windowMs;
    options.maxBytes = maxBytes;
    // The whole transfer may take as long as it would at the least rate the windows allow.
    const qint64 total = deadlines_.firstByteMs + 2ll * deadlines_.windowMs +
                         maxBytes * 1000 / std::max<qint64>(1, deadlines_.minBytesPerSecond);
    options.totalMs = int(std::min<qint64>(total, INT_MAX));
    options.waiting = [this] {
        DoEvents();
        return !cancelled_;
    };
    hInternet = std::make_unique<net::Internet>(QStringLiteral("Mervok"), options);
    hUrl = net::UrlRequest::Open(*hInternet, mUrl);
    if (!hUrl) {
        mHeaders.clear();
        CloseHandles();
        return;
    }
    // Only the file itself counts: any other answer (a redirect, an error page) is a failure.
    mHeaders = hUrl->StatusCode() == 200 ? hUrl->RawHeaders() : QByteArray();
}

QString clsUPQLM::GetHeader(const QString& name) const
{
    if (!mConnected || mHeaders.isEmpty())
        return QStringLiteral("0");
    static const char* const known[] = {"Content-Length", "Content-Type", "Date", "Last-Modified", "Server"};
    if (name.isEmpty())
        return QString::fromLatin1(mHeaders);
    const char* header = nullptr;
    for (const char* k : known)
        if (name.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            header = k;
    if (!header)
        return QStringLiteral("0");
    // A header's name at the start of its line, in any case (HTTP/2 sends them in lower case).
    const QByteArray key = QByteArray(header).toLower() + ':';
    for (const QByteArray& line : mHeaders.split('\0'))
        if (line.toLower().startsWith(key))
            return QString::fromLatin1(line.mid(key.size()).trimmed());
    return QString();
}

bool clsUPQLM::SaveToFile(qint64 length, const Listed* expect)
{
    if (!mConnected) {
        CloseHandles();
        return false;
    }
    QFile::remove(mLocalFile);
    PartFile out(mLocalFile);
    if (!out.open()) {
        CloseHandles();
        return false;
    }
    BlockWriter writer([&out](const char* data, qint64 size) { return out.write(data, size) == size; });
    qint64 total = 0;
    int shown = -1;
    bool ok = true;
    // While data comes faster than it is written, the window gets its events every few
    // milliseconds rather than after each block; a read that waits lets them run itself.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (;;) {
        char* block = writer.next(DoEvents);
        qint64 read = 0;
        if (!block || !hUrl->ReadFile(block, BlockWriter::kBlockSize, read)) {
            ok = false;
            break;
        }
        if (sinceEvents.elapsed() >= net::InternetOptions::kWaitStepMs) {
            DoEvents();
            sinceEvents.restart();
        }
        if (cancelled_) {
            ok = false;
            break;
        }
        if (read == 0) {
            emit DownLoadOver();
            break;
        }
        if (total + read > length || !mConnected) { // past its size: not a byte more is written
            ok = false;
            break;
        }
        writer.filled(read);
        total += read;
        if (bar_) {
            const int value = length > 0 ? int(std::min<qint64>(100, total * 100 / length)) : 0;
            if (value != shown)
                bar_->Value(shown = value);
        }
    }
    CloseHandles();
    ok = writer.finish() && ok && total == length &&
         (!expect || (total == expect->size && writer.hexDigest() == expect->sha256));
    if (ok && bar_ && shown != 100)
        bar_->Value(100);
    return ok && out.commit();
}

void clsUPQLM::CloseHandles()
{
    mConnected = false;
    hUrl.reset();
    hInternet.reset();
}
