#pragma once
// Test harness: a temporary program folder and platform root for every test.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <QPoint>

class QAction;
class QWidget;

namespace qbtest {

// Source tree (for fixtures) and the built program folder, from the environment CTest sets.
QString SourceDir();
QString DistDir();
QString ShippedDir(); // the build's pristine copy of the data it ships
// The installed 7-Zip program (7z, 7zz or 7za) on PATH; "" when there is none.
QString RealArchiver();

// A file's bytes (empty when it cannot be read); writing replaces the file.
QByteArray FileBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& data);

// Opens the menu of the menu bar that holds `item` with a click on its title, then clicks the
// item in the menu that drops down, as a user does. False when either is not on the screen.
bool ClickMenuItem(QAction* item);

// A left click at `pos` of `over` delivered to its window, so whatever the user sees on top at
// that place takes it (not necessarily `over` itself). False when the window is not shown.
bool ClickAt(QWidget* over, QPoint pos, Qt::KeyboardModifiers modifiers = {});

// A temporary program folder (App.Path) holding a copy of the data that ships (the source
// tree's data/ and what the build makes) and the template bank, plus a
// temporary platform root; the stand-ins point at both while the fixture lives.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString appPath() const { return app_->path(); }
    QString dataPath() const { return app_->path() + "/data"; }
    QString rootPath() const { return root_->path(); }
    // Copies a built component library or program from the build's program folder.
    bool copyFromDist(const QString& fileName);

private:
    std::unique_ptr<QTemporaryDir> app_, root_;
    QByteArray oldRoot_, oldApp_;
};

// Stub programs put first on PATH. Each records its arguments, one per line, in
// <folder>/<name>.args (appending a "--" line after each run) and exits with `exitCode`.
class StubPrograms
{
public:
    StubPrograms();
    ~StubPrograms();
    // `script` runs after the arguments are recorded (bash), e.g. "sleep 30".
    bool add(const QString& name, int exitCode = 0, const QString& script = {});
    // The argument lists of every run so far.
    QList<QStringList> runs(const QString& name) const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace qbtest
