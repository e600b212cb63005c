// Stored names as file names: reduced to a base name and kept inside the folder.
#include "resources/docnames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace docnames;

TEST(DocNames, StoredNamesAreConfinedToTheFolder)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    const struct
    {
        const char *name, *type, *file; // file: "" when refused
    } cases[] = {
        {"plan", "DOCX", "plan.DOCX"},
        {"../../x", "txt", "x.txt"},
        {"/etc/passwd", "", "passwd"},
        {"..\\..\\boot", "ini", "boot.ini"},
        {"a/../../b", "png", "b.png"},
        {"..", "txt", ""},
        {".", "", ""},
        {"", "DOCX", ""},
        {"  ", "DOCX", ""},
        {"notes", "../../sh", "notes.sh"},
        {"名\x01字", "DOCX", "名字.DOCX"},
    };
    for (const auto& c : cases) {
        const QString path = FileIn(f, QString::fromUtf8(c.name), QString::fromUtf8(c.type));
        const QString expected = *c.file ? f + "/" + QString::fromUtf8(c.file) : QString();
        EXPECT_EQ(path, expected) << c.name << " " << c.type;
    }
}

TEST(DocNames, PickedFilesSplitAtTheLastDot)
{
    const struct
    {
        const char *path, *name, *type;
    } cases[] = {
        {"/home/t/plan.docx", "plan", "DOCX"},   {"C:\\docs\\plan.docx", "plan", "DOCX"},
        {"/home/t/a.b.tar.gz", "a.b.tar", "GZ"}, {"/home/t/README", "README", ""},
        {"/home/t/.profile", ".profile", ""},    {"/home/t/图.png", "图", "PNG"},
    };
    for (const auto& c : cases) {
        const NameAndType s = SplitFileName(QString::fromUtf8(c.path));
        EXPECT_EQ(s.name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(s.type, QString::fromUtf8(c.type)) << c.path;
    }
}

TEST(DocNames, ExecutableTypesAreKnown)
{
    for (const char* t : {"exe", "SH", "bat", "desktop", "Py", "jar", "AppImage", "../sh"})
        EXPECT_TRUE(IsExecutableType(t)) << t;
    for (const char* t : {"DOCX", "png", "pdf", "txt", "html", "swf", ""})
        EXPECT_FALSE(IsExecutableType(t)) << t;
}
