#include "platform/win/paths.h"
#include "tests/harness/harness.h"

#include <QDir>
#include <QFile>

using namespace win;

namespace {

class Paths : public qbtest::ProgramFolderTest
{
protected:
    void touch(const QString& rel, const QByteArray& bytes = "x")
    {
        QFile f(appPath() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

} // namespace

TEST_F(Paths, AppPathAndRootFollowTheFixture)
{
    EXPECT_EQ(AppPath(), QDir::cleanPath(appPath()));
    EXPECT_EQ(SystemFolder(), QDir::cleanPath(rootPath()) + "/system");
    EXPECT_TRUE(QDir(SystemFolder()).exists());
    EXPECT_TRUE(TempFolder().endsWith('/'));
}

TEST_F(Paths, SystemPathsResolveIgnoringCase)
{
    touch("data/初中物理.QBD");
    const QString real = QDir::cleanPath(appPath()) + "/data/初中物理.QBD";
    for (const QString& p : {QString("DATA\\初中物理.qbd"), QString("data/初中物理.QBD"),
                             QDir::cleanPath(appPath()) + "\\Data\\初中物理.Qbd"}) {
        EXPECT_EQ(FixPath(p), real) << p.toStdString();
    }
    // A name that does not exist yet keeps its spelling after the resolved folders.
    EXPECT_EQ(FixPath("DATA\\新.QBD"), QDir::cleanPath(appPath()) + "/data/新.QBD");
    EXPECT_EQ(JoinPath(appPath() + "\\", "\\DATA\\初中物理.QBD"), real);
    // Names that differ only in case: the first in the folder's sorted listing.
    touch("data/b.txt");
    touch("data/B.txt");
    const QString first = QDir(appPath() + "/data").entryList({"b.txt", "B.txt"}, QDir::Files).first();
    EXPECT_EQ(FixPath("DATA\\b.TXT"), QDir::cleanPath(appPath()) + "/data/" + first);
}

TEST_F(Paths, DirMatchesPatternsSorted)
{
    QDir().mkpath(appPath() + "/banks");
    touch("banks/b.QBD");
    touch("banks/a.qbd");
    touch("banks/c资源.QBD");
    touch("banks/x.txt");
    QDir().mkpath(appPath() + "/banks/sub.QBD");
    EXPECT_EQ(Dir("banks\\*.QBD"), (QStringList{"a.qbd", "b.QBD", "c资源.QBD"}));
    EXPECT_EQ(Dir("banks\\*资源.QBD"), QStringList{"c资源.QBD"});
    EXPECT_EQ(Dir("banks\\?.qbd"), (QStringList{"a.qbd", "b.QBD"}));
    EXPECT_EQ(Dir("banks\\*.QBD", vbDirectory).size(), 4);
    EXPECT_TRUE(Dir("nowhere\\*.*").isEmpty());
}

TEST_F(Paths, FileFunctions)
{
    touch("a.bin", QByteArray(1000, 'a'));
    EXPECT_EQ(FileLen("A.BIN"), 1000);
    EXPECT_EQ(FileLen("none"), -1);
    EXPECT_TRUE(FileDateTime("a.bin").isValid());
    EXPECT_FALSE(FileDateTime("none").isValid());

    ASSERT_TRUE(FileCopy("a.bin", "b.bin"));
    touch("c.bin", "old");
    ASSERT_TRUE(FileCopy("a.bin", "c.bin")); // replaces
    EXPECT_EQ(FileLen("c.bin"), 1000);
    EXPECT_FALSE(FileCopy("none", "d.bin"));
    EXPECT_FALSE(FileExists("d.bin"));

    EXPECT_FALSE(Name("a.bin", "b.bin")); // target exists
    EXPECT_TRUE(Name("a.bin", "e.bin"));
    EXPECT_FALSE(FileExists("a.bin"));

    EXPECT_TRUE(Kill("*.bin"));
    EXPECT_TRUE(Dir("*.bin").isEmpty());
    EXPECT_FALSE(Kill("*.bin"));
}

TEST_F(Paths, AtomicWriteReplacesWholeFile)
{
    const QString f = appPath() + "/w.txt";
    ASSERT_TRUE(WriteFileAtomic(f, "first version"));
    ASSERT_TRUE(WriteFileAtomic(f, "2"));
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("2"));
    EXPECT_FALSE(WriteFileAtomic(appPath() + "/no/such/dir/w.txt", "x"));
}
