#pragma once
// The updater tests' program folder: a local HTTPS server named in the settings, a teacher's
// program file of a chosen version that can be started, and its version list and package.
#include "updater/clsUPQLM.h"
#include "updater/tests/https_server.h"

#include "platform/forms/progressbar.h"
#include "platform/forms/script.h"
#include "platform/net/version.h"
#include "platform/win/cp936.h"
#include "platform/win/process.h"
#include "platform/win/profile.h"
#include "tests/harness/harness.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <array>
#include <memory>

using Version = std::array<uint16_t, 4>;

namespace updtest {

inline QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

struct RecordingBar : forms::ProgressBar
{
    int32_t max = 100, value = 0;
    bool visible = false;
    QList<int32_t> values;
    int32_t Max() const override { return max; }
    void Max(int32_t v) override { max = v; }
    int32_t Value() const override { return value; }
    void Value(int32_t v) override { values << (value = v); }
    bool Visible() const override { return visible; }
    void Visible(bool v) override { visible = v; }
};

} // namespace updtest

class UpdaterTest : public qbtest::ProgramFolderTest
{
protected:
    using RecordingBar = updtest::RecordingBar;
    static inline QByteArray sha256(const QByteArray& data) { return updtest::sha256(data); }
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        forms::script::Reset();
        server = std::make_unique<qbtest::HttpsServer>(rootPath());
        ASSERT_TRUE(server->start());
        ini = dataPath() + "/sysFile.ini";
        record = appPath() + "/package-args.txt";
        setServer(server->baseUrl(), server->caFile());
    }
    void TearDown() override
    {
        if (running > 0)
            win::TerminateProcess(running);
        server.reset();
        ProgramFolderTest::TearDown();
    }

    void setServer(const QString& address, const QString& ca)
    {
        win::WritePrivateProfileString("升级", "服务器", address, ini);
        win::WritePrivateProfileString("升级", "证书", ca, ini);
    }

    QString programFile() const { return appPath() + "/QuilmoTK"; }

    // The teacher's program file with this version record.
    void installProgram(const Version& v)
    {
        QByteArray program = qbtest::FileBytes(QB_FAKE_PROGRAM);
        const auto at = net::GetFileVersionInfo(QB_FAKE_PROGRAM);
        ASSERT_TRUE(at);
        program.replace(int(at->offset), 8, QByteArray(reinterpret_cast<const char*>(v.data()), 8));
        QFile::remove(programFile());
        ASSERT_TRUE(qbtest::WriteBytes(programFile(), program));
        QFile::setPermissions(programFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Starts the installed program, as the teacher would have it open.
    void startProgram()
    {
        running = win::Shell(programFile(), {});
        ASSERT_GT(running, 0);
        QDeadlineTimer t(5000);
        while (QFile::symLinkTarget(QString("/proc/%1/exe").arg(running)) != programFile() && !t.hasExpired())
            QThread::msleep(10);
    }
    bool programRuns() const
    {
        const QByteArray stat = qbtest::FileBytes(QString("/proc/%1/stat").arg(running));
        const qsizetype close = stat.lastIndexOf(')');
        return running > 0 && close > 0 && close + 2 < stat.size() && stat[close + 2] != 'Z';
    }

    // A package that records its arguments, padded to `size` bytes.
    QByteArray makePackage(qint64 size = 0) const
    {
        QByteArray p = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\nexit 0\n";
        if (size > p.size())
            p += QByteArray(size - p.size(), '#');
        return p;
    }
    static QString entry(const QString& version, const QByteArray& package)
    {
        return version + "," + QString::number(package.size()) + "," + QString::fromLatin1(sha256(package));
    }
    void publishList(const QString& value)
    {
        qbtest::HttpsServer::Route r;
        r.body = win::ToCp936("[升级]\r\nQuilmoXK=9.9.9.9\r\nQuilmoTK=" + value + "\r\n");
        server->route("/ZeziDO/UPQLM.TXT", r);
    }
    // A package that comes fast enough never to be given up, and slowly enough to be left.
    void publishSlowPackage()
    {
        const QByteArray package = makePackage(512 * 1024);
        publishList(entry("1.0.0.1", package));
        qbtest::HttpsServer::Route slow;
        slow.body = package;
        slow.bytesPerSecond = 16 * 1024;
        server->route("/ZeziDO/QuilmoTK.EXE", slow);
    }
    void publishPackage(const QByteArray& package)
    {
        qbtest::HttpsServer::Route r;
        r.body = package;
        server->route("/ZeziDO/QuilmoTK.EXE", r);
    }
    QString waitForText(const QString& path, int ms = 5000)
    {
        QDeadlineTimer t(ms);
        while (!t.hasExpired()) {
            const QByteArray b = qbtest::FileBytes(path);
            if (b.endsWith('\n'))
                return QString::fromUtf8(b);
            QThread::msleep(20);
        }
        return {};
    }

    // A fresh start with the teacher's program 1.0.0.0 running: its file as it is.
    QByteArray runOldProgram()
    {
        server->clear();
        forms::script::Reset();
        installProgram({1, 0, 0, 0});
        const QByteArray before = qbtest::FileBytes(programFile());
        startProgram();
        return before;
    }
    void endProgram()
    {
        win::TerminateProcess(running);
        running = -1;
    }
    // Deadlines a tenth of the real ones, so that a stall ends within seconds.
    static clsUPQLM::Deadlines shortDeadlines() { return {1500, 4096, 1500}; }
    // What transfers left beside the places of the list and the package.
    QStringList partFiles() const
    {
        return QDir(dataPath()).entryList({"*.part-*"}, QDir::Files | QDir::Hidden | QDir::System);
    }
    // After an update that did not go through: the old program as it was and still running,
    // nothing started, nothing left in data/.
    void expectNothingChanged(const QByteArray& programBefore)
    {
        EXPECT_EQ(qbtest::FileBytes(programFile()), programBefore);
        EXPECT_TRUE(programRuns());
        QThread::msleep(100);
        EXPECT_FALSE(QFile::exists(record));
        EXPECT_FALSE(QFile::exists(dataPath() + "/QuilmoTK.EXE"));
        EXPECT_EQ(partFiles(), QStringList());
    }

    std::unique_ptr<qbtest::HttpsServer> server;
    QString ini, record;
    qint64 running = -1;
};
