#include "updater/clsUPQLM.h"
#include "updater/frmQLM.h"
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
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <optional>

using namespace upqlm;
using Version = std::array<uint16_t, 4>;

namespace {

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Peak memory of this process so far, in bytes.
qint64 peakMemory()
{
    for (const QByteArray& line : qbtest::FileBytes("/proc/self/status").split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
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

} // namespace

class UpdaterTest : public qbtest::ProgramFolderTest
{
protected:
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

    std::unique_ptr<qbtest::HttpsServer> server;
    QString ini, record;
    qint64 running = -1;
};

TEST_F(UpdaterTest, VersionCheckAndCommandLine)
{
    const QByteArray package = makePackage();
    const struct
    {
        const char* name;
        std::optional<Version> local; // nothing: no program file
        const char* listed;           // nullptr: no version list on the server
        const char* commandLine;
        bool shown;
        QString caption;
    } cases[] = {
        {"up to date", Version{1, 0, 0, 0}, "1.0.0.0", "QuilmoTK.EXE", true, kUpToDate},
        {"newer build", Version{1, 0, 0, 0}, "1.0.0.1", "QuilmoTK.EXE", true, kUpdate},
        {"lower-case extension", Version{1, 0, 0, 0}, "1.0.0.1", "QuilmoTK.exe", true, kUpdate},
        {"quiet, up to date", Version{1, 0, 0, 0}, "1.0.0.0", "QuilmoTK.EXEP", false, {}},
        {"quiet, newer", Version{1, 0, 0, 0}, "1.0.0.1", "QuilmoTK.EXEP", true, kUpdate},
        {"lower-case p", Version{1, 0, 0, 0}, "1.0.0.1", "QuilmoTK.exep", false, {}},
        {"not a program of the suite", Version{1, 0, 0, 0}, "1.0.0.1", "Other.EXE", false, {}},
        {"a path", Version{1, 0, 0, 0}, "1.0.0.1", "../QuilmoTK.EXE", false, {}},
        {"older list", Version{2, 0, 0, 0}, "1.9.9.9", "QuilmoTK.EXE", true, kUpToDate},
        {"3.10 after 3.5", Version{3, 10, 0, 1}, "3.5.0.313", "QuilmoTK.EXE", true, kUpToDate},
        {"digit form, newer", Version{3, 5, 0, 313}, "350314", "QuilmoTK.EXE", true, kUpdate},
        {"digit form, same", Version{3, 5, 0, 313}, "350313", "QuilmoTK.EXE", true, kUpToDate},
        // Only the first six characters of the digit form count.
        {"digit form, seventh digit", Version{3, 5, 0, 313}, "3503139", "QuilmoTK.EXE", true, kUpToDate},
        {"digit form, sixth digit", Version{3, 5, 0, 313}, "3503149", "QuilmoTK.EXE", true, kUpdate},
        {"part above 32767, dotted", Version{3, 5, 0, 40000}, "3.5.0.40001", "QuilmoTK.EXE", true, kUpdate},
        {"part above 32767, dotted same", Version{3, 5, 0, 40000}, "3.5.0.40000", "QuilmoTK.EXE", true,
         kUpToDate},
        // The digits "350-25536" count as 350.
        {"part above 32767, digit form", Version{3, 5, 0, 40000}, "351", "QuilmoTK.EXE", true, kUpdate},
        {"program not in the list", Version{1, 0, 0, 0}, nullptr, "QuilmoTK.EXE", true, kUpToDate},
        {"no version list", Version{1, 0, 0, 0}, "", "QuilmoTK.EXE", true, kNoList},
        {"no program file", std::nullopt, "1.0.0.1", "QuilmoTK.EXE", true, kNoVersion},
        {"no program file, quiet", std::nullopt, "1.0.0.1", "QuilmoTK.EXEP", false, {}},
        {"unreadable listed version", Version{1, 0, 0, 0}, "1.x.0.1", "QuilmoTK.EXE", true, kNoList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear();
        if (c.local) {
            installProgram(*c.local);
        } else {
            QFile::remove(programFile());
        }
        if (!c.listed) {
            qbtest::HttpsServer::Route r;
            r.body = win::ToCp936("[升级]\r\nQuilmoXK=9.9.9.9\r\n");
            server->route("/ZeziDO/UPQLM.TXT", r);
        } else if (*c.listed) {
            publishList(entry(c.listed, package));
        }
        frmQLM w;
        EXPECT_EQ(w.Form_Load(c.commandLine), c.shown);
        if (c.shown) {
            EXPECT_EQ(w.XPButton1(0)->Caption(), c.caption);
        }
        EXPECT_TRUE(forms::IsTopMost(&w));
        EXPECT_EQ(w.XPButton1(1)->Caption(), "退出(&E)");
        EXPECT_FALSE(server->requests().contains("/ZeziDO/QuilmoTK.EXE"));
    }
}

TEST_F(UpdaterTest, ProgramWithoutVersionRecordIsNeverUpdated)
{
    ASSERT_TRUE(QFile::copy(win::FindProgram("sh"), programFile()));
    publishList(entry("9.0.0.0", makePackage()));
    {
        frmQLM w;
        EXPECT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        EXPECT_EQ(w.XPButton1(0)->Caption(), kNoVersion);
    }
    frmQLM quiet;
    EXPECT_FALSE(quiet.Form_Load("QuilmoTK.EXEP"));
}

TEST_F(UpdaterTest, ServerSettingAndCertificateAreChecked)
{
    installProgram({1, 0, 0, 0});
    publishList(entry("1.0.0.1", makePackage()));
    QTemporaryDir other;
    qbtest::HttpsServer stranger(other.path()); // another certificate
    ASSERT_TRUE(stranger.start());
    const struct
    {
        const char* name;
        QString address, ca;
        QString caption;
    } cases[] = {
        {"no address", "", server->caFile(), kNoList},
        {"plain HTTP", "http://127.0.0.1:" + QString::number(server->port()), server->caFile(), kNoList},
        {"certificate not trusted", server->baseUrl(), stranger.caFile(), kNoList},
        {"system store only", server->baseUrl(), "", kNoList},
        {"trusted", server->baseUrl() + "/", server->caFile(), kUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setServer(c.address, c.ca);
        frmQLM w;
        EXPECT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        EXPECT_EQ(w.XPButton1(0)->Caption(), c.caption);
    }
}

TEST_F(UpdaterTest, InstallThroughTheWindow)
{
    const QByteArray package = makePackage();
    const QByteArray exact = makePackage(2048 * 40);
    using Route = qbtest::HttpsServer::Route;
    const auto answer = [](int status, const QByteArray& body, qint64 length = -1, qint64 cutAt = -1,
                           bool abortCut = false) {
        Route r;
        r.status = status;
        r.body = body;
        r.length = length;
        r.cutAt = cutAt;
        r.abortCut = abortCut;
        return r;
    };
    Route redirect = answer(302, {});
    redirect.location = "http://127.0.0.1:" + QByteArray::number(server->port()) + "/ZeziDO/QuilmoTK.EXE";
    const struct
    {
        const char* name;
        QByteArray listed; // what the list says the package is
        Route route;       // what the server sends for it
        bool installed;
    } cases[] = {
        {"installed", package, answer(200, package), true},
        {"a 2,048-byte multiple", exact, answer(200, exact), true},
        {"404", package, answer(404, "Not Found"), false},
        {"500", package, answer(500, package), false},
        {"redirect to plain HTTP", package, redirect, false},
        {"truncated body", exact, answer(200, exact, -1, 4096), false},
        {"server stops mid-transfer", exact, answer(200, exact, -1, 2048 * 20 + 7, true), false},
        {"wrong hash", package, answer(200, QByteArray(package).replace("exit 0", "exit 1")), false},
        {"wrong size", package, answer(200, package + "\n"), false},
        {"length header lies", exact, answer(200, exact.left(2048 * 39), exact.size()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear();
        forms::script::Reset();
        QFile::remove(record);
        QFile::remove(dataPath() + "/QuilmoTK.EXE");
        installProgram({1, 0, 0, 0});
        const QByteArray before = qbtest::FileBytes(programFile());
        startProgram();
        publishList(entry("1.0.0.1", c.listed));
        server->route("/ZeziDO/QuilmoTK.EXE", c.route);

        frmQLM w;
        ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        w.show();
        ASSERT_EQ(w.XPButton1(0)->Caption(), kUpdate);
        forms::script::QueueOk();
        QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);

        ASSERT_EQ(forms::script::History().size(), 1);
        EXPECT_EQ(forms::script::Last().title, kTitle);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(server->requests().contains("/ZeziDO/QuilmoTK.EXE"));
        if (c.installed) {
            EXPECT_EQ(forms::script::Last().prompt, kDone);
            EXPECT_EQ(waitForText(record), "/verysilent\nsp-\n");
            EXPECT_FALSE(programRuns()); // asked to close
            EXPECT_FALSE(QFile::exists(programFile()));
            EXPECT_EQ(qbtest::FileBytes(dataPath() + "/QuilmoTK.EXE"), c.listed);
        } else {
            EXPECT_EQ(forms::script::Last().prompt, kFailed);
            EXPECT_EQ(qbtest::FileBytes(programFile()), before);
            EXPECT_TRUE(programRuns()); // never closed for a package that did not come
            QThread::msleep(100);
            EXPECT_FALSE(QFile::exists(record));
            EXPECT_FALSE(QFile::exists(dataPath() + "/QuilmoTK.EXE"));
            win::TerminateProcess(running);
        }
        running = -1;
        // Nothing half-written is left beside the package's place.
        EXPECT_EQ(QDir(dataPath()).entryList({"*QuilmoTK*"}, QDir::Files | QDir::Hidden).size(),
                  c.installed ? 1 : 0);
    }
}

TEST_F(UpdaterTest, ExitButtonAndSecondInstanceDoNothing)
{
    installProgram({1, 0, 0, 0});
    publishList(entry("1.0.0.1", makePackage()));
    publishPackage(makePackage());
    {
        frmQLM w;
        ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        w.show();
        QTest::mouseClick(w.XPButton1(1), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    QLockFile other(rootPath() + "/Upload.lock");
    ASSERT_TRUE(other.tryLock(0));
    server->clear();
    frmQLM w;
    ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
    w.show();
    EXPECT_EQ(w.XPButton1(0)->Caption(), "下载(&D)");
    EXPECT_TRUE(server->requests().isEmpty());
    QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(forms::script::History().isEmpty());
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(QFile::exists(programFile()));
}

TEST_F(UpdaterTest, LargePackageShowsProgressInBoundedMemory)
{
    installProgram({1, 0, 0, 0});
    const qint64 size = 50ll << 20;
    QByteArray package = makePackage(size);
    for (qint64 i = 4096; i < size; i += 4096)
        package[i] = char('a' + i % 26);
    const QString file = rootPath() + "/big.pkg";
    ASSERT_TRUE(qbtest::WriteBytes(file, package));
    publishList(entry("1.0.0.1", package));
    qbtest::HttpsServer::Route r;
    r.file = file;
    server->route("/ZeziDO/QuilmoTK.EXE", r);
    const QByteArray listed = sha256(package);
    package.clear();
    package.squeeze();

    clsUPQLM up;
    ASSERT_EQ(up.DisplayVerInfo("QuilmoTK.EXE"), kUpdate);
    RecordingBar bar;
    up.upProBar(&bar);
    int over = 0;
    QObject::connect(&up, &clsUPQLM::DownLoadOver, [&] { ++over; });
    const qint64 peak = peakMemory();
    EXPECT_EQ(up.FileDown("QuilmoTK.EXE"), kDone);
    EXPECT_LT(peakMemory() - peak, 24ll << 20);
    EXPECT_EQ(over, 1);
    ASSERT_FALSE(bar.values.isEmpty());
    EXPECT_EQ(bar.values.last(), 100);
    EXPECT_TRUE(std::is_sorted(bar.values.begin(), bar.values.end()));
    EXPECT_GT(bar.values.size(), 50);
    EXPECT_EQ(sha256(qbtest::FileBytes(dataPath() + "/QuilmoTK.EXE")), listed);
    EXPECT_EQ(waitForText(record), "/verysilent\nsp-\n");
}

TEST_F(UpdaterTest, BuiltProgramsCarryTheirVersion)
{
    QStringList parts = QString(QB_PROJECT_VERSION).split('.');
    while (parts.size() < 4)
        parts << "0";
    const QStringList programs = QString(QB_BUILT_PROGRAMS).split(',', Qt::SkipEmptyParts);
    EXPECT_GE(programs.size(), 2);
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        const auto v = net::GetFileVersionInfo(qbtest::DistDir() + "/" + program);
        ASSERT_TRUE(v);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v->part[i], parts[i].toUInt());
    }
}

TEST_F(UpdaterTest, QuietStartOfTheProgramEndsWhenUpToDate)
{
    installProgram({1, 0, 0, 0});
    publishList(entry("1.0.0.0", makePackage()));
    for (const char* argument : {"QuilmoTK.EXEP", "QuilmoTK.exep", "Other.EXEP"}) {
        SCOPED_TRACE(argument);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(qbtest::DistDir() + "/Upload", {argument});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    EXPECT_EQ(server->requests().count("/ZeziDO/UPQLM.TXT"), 1);
}
