#include "updater/blockwriter.h"
#include "updater/clsUPQLM.h"
#include "updater/frmQLM.h"
#include "updater/tests/updater_fixture.h"

#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <QImage>

#include <csignal>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace upqlm;

namespace {

// Peak memory of this process so far, in bytes.
qint64 peakMemory()
{
    for (const QByteArray& line : qbtest::FileBytes("/proc/self/status").split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}

} // namespace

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
        const char* commandLine = "QuilmoTK.EXE";
    } cases[] = {
        {"installed", package, answer(200, package), true},
        // Fetched and stored under the program's own name, whatever the case it was asked in.
        {"lower-case name", package, answer(200, package), true, "quilmotk.exe"},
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
        ASSERT_TRUE(w.Form_Load(c.commandLine));
        w.show();
        ASSERT_EQ(w.XPButton1(0)->Caption(), kUpdate);
        forms::script::QueueOk();
        QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);

        ASSERT_EQ(forms::script::History().size(), 1);
        EXPECT_EQ(forms::script::Last().title, kTitle);
        EXPECT_FALSE(w.isVisible());
        const QList<QByteArray> asked = server->requests();
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                                [](const QByteArray& p) { return p.toLower() == "/zezido/quilmotk.exe"; }),
                  1);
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

namespace {

// Makes a folder or file unchangeable while it lives: immutable for root, whom modes do not
// stop, read-only by its mode for anyone else. False when it could not.
class Unchangeable
{
public:
    explicit Unchangeable(const QString& path) : path_(path)
    {
        if (::geteuid() == 0) {
            ok_ = QProcess::execute("chattr", {"+i", path}) == 0;
        } else if (QFileInfo(path).isDir()) {
            mode_ = QFile::permissions(path);
            ok_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~Unchangeable()
    {
        if (::geteuid() == 0)
            QProcess::execute("chattr", {"-i", path_});
        else if (ok_)
            QFile::setPermissions(path_, mode_);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    QFile::Permissions mode_;
    bool ok_ = false;
};

// The columns of a button's picture that carry text (dark ink), or nothing when none do.
std::optional<std::pair<int, int>> inkColumns(const QImage& picture)
{
    std::optional<std::pair<int, int>> span;
    for (int y = 8; y < picture.height() - 8; ++y)
        for (int x = 3; x < picture.width() - 3; ++x)
            if (qGray(picture.pixel(x, y)) < 110) {
                span =
                    span ? std::pair{std::min(span->first, x), std::max(span->second, x)} : std::pair{x, x};
            }
    return span;
}

} // namespace

TEST_F(UpdaterTest, RunningProgramIsNotEndedForAnUpdateThatCannotGoThrough)
{
    const QByteArray package = makePackage();
    const struct
    {
        const char* name;
        bool folder; // the program folder, else the program file
    } cases[] = {{"program folder read-only", true}, {"program file cannot be moved", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = runOldProgram();
        publishList(entry("1.0.0.1", package));
        publishPackage(package);
        frmQLM w;
        ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        ASSERT_EQ(w.XPButton1(0)->Caption(), kUpdate);
        {
            const Unchangeable locked(c.folder ? appPath() : programFile());
            if (!locked.ok()) {
                ADD_FAILURE() << "cannot make it unchangeable here";
                continue;
            }
            forms::script::QueueOk();
            QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
        }
        ASSERT_EQ(forms::script::History().size(), 1);
        EXPECT_EQ(forms::script::Last().prompt, kFailed);
        // Known before anything is fetched or ended.
        EXPECT_FALSE(server->requests().contains("/ZeziDO/QuilmoTK.EXE"));
        expectNothingChanged(before);
        EXPECT_EQ(QDir(appPath()).entryList({".QuilmoTK*"}, QDir::Files | QDir::Hidden), QStringList());
        endProgram();
    }
}

TEST_F(UpdaterTest, WhatAnEndedRunLeftIsClearedAtTheStart)
{
    installProgram({1, 0, 0, 0});
    const QByteArray package = makePackage();
    publishList(entry("1.0.0.1", package));
    publishPackage(package);
    const QStringList stale = {".UPQLM.TXT.part-deadbeef", ".QuilmoTK.EXE.part-0a1b2c3d",
                               ".quilmotk.exe.part-12345678"};
    for (const QString& name : stale)
        ASSERT_TRUE(qbtest::WriteBytes(dataPath() + "/" + name, "half a transfer"));
    const QString otherProgram = dataPath() + "/.QuilmoXK.EXE.part-00000000";
    ASSERT_TRUE(qbtest::WriteBytes(otherProgram, "another program's"));
    // Ended after moving the program file aside, before its package started.
    ASSERT_TRUE(QFile::rename(programFile(), appPath() + "/.QuilmoTK.old"));

    frmQLM w;
    ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
    EXPECT_EQ(w.XPButton1(0)->Caption(), kUpdate); // the program file is back, and its version
    EXPECT_TRUE(QFile::exists(programFile()));
    EXPECT_FALSE(QFile::exists(appPath() + "/.QuilmoTK.old"));
    EXPECT_FALSE(QFile::exists(dataPath() + "/" + stale[0]));
    forms::script::QueueOk();
    QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
    ASSERT_EQ(forms::script::History().size(), 1);
    EXPECT_EQ(forms::script::Last().prompt, kDone);
    EXPECT_EQ(waitForText(record), "/verysilent\nsp-\n");
    EXPECT_EQ(partFiles(), QStringList{QFileInfo(otherProgram).fileName()});
}

TEST_F(UpdaterTest, EveryMessageFitsItsButton)
{
    const QByteArray package = makePackage();
    const struct
    {
        const char* name;
        bool program;
        const char* listed; // nullptr: no list
        QString caption;
    } cases[] = {
        {"no program file", false, "1.0.0.1", kNoVersion},
        {"no list", true, nullptr, kNoList},
        {"up to date", true, "1.0.0.0", kUpToDate},
        {"update", true, "1.0.0.1", kUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clear();
        QFile::remove(programFile());
        if (c.program) {
            installProgram({1, 0, 0, 0});
        }
        if (c.listed) {
            publishList(entry(c.listed, package));
        }
        frmQLM w;
        ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        ASSERT_EQ(w.XPButton1(0)->Caption(), c.caption);
        QCoreApplication::processEvents();
        for (int i : {0, 1}) {
            SCOPED_TRACE(i);
            const QImage picture = w.XPButton1(i)->grab().toImage();
            const auto ink = inkColumns(picture);
            ASSERT_TRUE(ink);
            // Text cut by the button reaches its edges; text that fits keeps clear of them.
            EXPECT_GE(ink->first, 8);
            EXPECT_LE(ink->second, picture.width() - 9);
            EXPECT_GT(ink->second - ink->first, 20);
        }
        // Both buttons within the window, side by side.
        EXPECT_LE(w.XPButton1(1)->geometry().right(), w.width() - 1);
        EXPECT_LE(w.XPButton1(0)->geometry().right(), w.XPButton1(1)->geometry().left() + 1);
    }
}

TEST(BlockWriterTest, WritesAndHashesInOrderAndStopsTheReaderAtAFailure)
{
    const struct
    {
        const char* name;
        int failAt; // the write that fails; -1: none
    } cases[] = {{"all written", -1}, {"first write fails", 0}, {"a later write fails", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray written, handed;
        int writes = 0;
        BlockWriter writer([&](const char* data, qint64 size) {
            if (writes++ == c.failAt)
                return false;
            written.append(data, size);
            QThread::usleep(200); // slower than the reader, so that the ring fills
            return true;
        });
        bool stopped = false;
        for (int i = 0; i < 40; ++i) {
            char* block = writer.next({});
            if (!block) {
                stopped = true;
                break;
            }
            const qint64 size = 1000 + i * 37; // blocks of different lengths and contents
            std::memset(block, 'a' + i % 26, size_t(size));
            handed.append(block, size);
            writer.filled(size);
        }
        EXPECT_EQ(writer.finish(), c.failAt < 0);
        EXPECT_EQ(stopped, c.failAt >= 0);
        if (c.failAt < 0) {
            EXPECT_EQ(written, handed);
            EXPECT_EQ(writer.hexDigest(), updtest::sha256(handed));
        }
    }
}
