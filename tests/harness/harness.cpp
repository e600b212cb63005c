#include "tests/harness/harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qbtest {

QString SourceDir()
{
    const QByteArray env = qgetenv("QB_SOURCE_DIR");
    return env.isEmpty() ? QString(QB_DEFAULT_SOURCE_DIR) : QString::fromLocal8Bit(env);
}

QString RealArchiver()
{
    for (const char* name : {"7z", "7zz", "7za"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty())
            return p;
    }
    return QString();
}

QString ShippedDir()
{
    return QString(QB_DEFAULT_SHIPPED_DIR);
}

QString DistDir()
{
    const QByteArray env = qgetenv("QB_DIST_DIR");
    return env.isEmpty() ? QString(QB_DEFAULT_DIST_DIR) : QString::fromLocal8Bit(env);
}

bool ClickMenuItem(QAction* item)
{
    QMenu* menu = nullptr;
    for (QObject* o : item->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(o)))
            break;
    QMenuBar* bar = nullptr;
    for (QObject* o : menu ? menu->menuAction()->associatedObjects() : QObjectList())
        if ((bar = qobject_cast<QMenuBar*>(o)))
            break;
    if (!bar)
        return false;
    QCoreApplication::processEvents();
    const QRect title = bar->actionGeometry(menu->menuAction());
    if (title.isEmpty())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    const QRect at = menu->actionGeometry(item);
    if (at.isEmpty()) {
        menu->hide();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
    QCoreApplication::processEvents();
    return true;
}

bool ClickAt(QWidget* over, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    QWidget* top = over ? over->window() : nullptr;
    if (!top || !top->isVisible() || !top->windowHandle())
        return false;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, modifiers, over->mapTo(top, pos));
    QCoreApplication::processEvents();
    return true;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

static bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + "/" + rel;
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(dst) && ok;
        else if (!rel.endsWith("CMakeLists.txt") && !rel.endsWith(".sql")) {
            QFile::remove(dst);
            ok = QFile::copy(src, dst) && ok;
        }
    }
    return ok;
}

void ProgramFolderTest::SetUp()
{
    app_ = std::make_unique<QTemporaryDir>();
    root_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(app_->isValid() && root_->isValid());
    // What ships: the source tree's data/, then what the build made to ship (the sample bank,
    // settings, sounds) from its pristine copy. The program folder's own data/ may hold a
    // user's changes and is never used.
    const QString dist = DistDir();
    ASSERT_TRUE(QDir().mkpath(dataPath()));
    if (!SourceDir().isEmpty() && QFileInfo::exists(SourceDir() + "/data")) {
        ASSERT_TRUE(copyTree(SourceDir() + "/data", dataPath()));
    }
    if (QFileInfo::exists(ShippedDir() + "/data")) {
        ASSERT_TRUE(copyTree(ShippedDir() + "/data", dataPath()));
    }
    if (!dist.isEmpty() && QFileInfo::exists(dist + "/MSADOX.dll"))
        QFile::copy(dist + "/MSADOX.dll", appPath() + "/MSADOX.dll");
    QDir().mkpath(appPath() + "/WordFile");
    oldRoot_ = qgetenv("QUILMO_ROOT");
    oldApp_ = qgetenv("QUILMO_APP_PATH");
    qputenv("QUILMO_ROOT", root_->path().toLocal8Bit());
    qputenv("QUILMO_APP_PATH", app_->path().toLocal8Bit());
}

void ProgramFolderTest::TearDown()
{
    auto restore = [](const char* name, const QByteArray& v) {
        if (v.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, v);
    };
    restore("QUILMO_ROOT", oldRoot_);
    restore("QUILMO_APP_PATH", oldApp_);
    app_.reset();
    root_.reset();
}

bool ProgramFolderTest::copyFromDist(const QString& fileName)
{
    const QString src = DistDir() + "/" + fileName;
    QFile::remove(appPath() + "/" + fileName);
    return QFile::copy(src, appPath() + "/" + fileName);
}

StubPrograms::StubPrograms()
{
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", dir_.path().toLocal8Bit() + ":" + oldPath_);
}

StubPrograms::~StubPrograms()
{
    qputenv("PATH", oldPath_);
}

bool StubPrograms::add(const QString& name, int exitCode, const QString& script)
{
    QFile f(dir_.path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString log = dir_.path() + "/" + name + ".args";
    QString text = "#!/bin/bash\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                   log +
                   "'; done\n"
                   "printf -- '--\\n' >> '" +
                   log + "'\n" + script + "\nexit " + QString::number(exitCode) + "\n";
    f.write(text.toUtf8());
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<QStringList> StubPrograms::runs(const QString& name) const
{
    QList<QStringList> out;
    QFile f(dir_.path() + "/" + name + ".args");
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QStringList cur;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line == "--") {
            out.append(cur);
            cur.clear();
        } else if (!line.isEmpty()) {
            cur.append(QString::fromUtf8(line));
        }
    }
    return out;
}

} // namespace qbtest
