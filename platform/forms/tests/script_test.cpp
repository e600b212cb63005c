#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/script.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;
namespace sc = forms::script;

class Scripted : public ::testing::Test
{
protected:
    void SetUp() override { sc::Reset(); }
    void TearDown() override { sc::Reset(); }
    QTemporaryDir dir;
};

TEST_F(Scripted, IsOnUnderTheOffscreenPlatform)
{
    EXPECT_TRUE(sc::Scripted());
}

TEST_F(Scripted, FileDialogsApplyOpenAndSaveRules)
{
    QFile existing(dir.path() + "/bank.QBD");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct Case
    {
        const char* name;
        bool save;
        QString answer;
        std::optional<QString> expected;
        bool refused;
    };
    const QString d = dir.path();
    const Case cases[] = {
        {"open an existing file", false, d + "/bank.QBD", d + "/bank.QBD", false},
        {"open a missing file", false, d + "/none.QBD", std::nullopt, true},
        {"save under a new name", true, d + "/new.QBD", d + "/new.QBD", false},
        {"save appends the default extension", true, d + "/paper", d + "/paper.QBD", false},
        {"save into a missing folder", true, d + "/no/such.QBD", std::nullopt, true},
    };
    for (const Case& c : cases) {
        sc::Reset();
        dialogs::FileRequest r;
        r.title = "t";
        r.filters << dialogs::FileFilter{"Me File(*.QBD)", "*.QBD"};
        r.defaultSuffix = "QBD";
        r.save = c.save;
        r.mustExist = !c.save;
        sc::QueueFile(c.answer);
        EXPECT_EQ(dialogs::File(r), c.expected) << c.name;
        EXPECT_EQ(sc::Failures().size() == 1, c.refused) << c.name;
        EXPECT_EQ(sc::Last().save, c.save) << c.name;
        EXPECT_EQ(sc::Last().mustExist, !c.save) << c.name;
    }
}

TEST_F(Scripted, ADialogWithoutAQueuedAnswerFailsAtOnce)
{
    dialogs::FileRequest r;
    r.title = "选择文件";
    EXPECT_EQ(dialogs::File(r), std::nullopt);
    ASSERT_EQ(sc::Failures().size(), 1);
    EXPECT_TRUE(sc::Failures()[0].contains("选择文件"));
    EXPECT_FALSE(sc::Last().answered);
    // an answer of another kind is not taken by the wrong dialog
    sc::QueueColour(Qt::red);
    EXPECT_EQ(dialogs::Folder(nullptr, "x"), std::nullopt);
    EXPECT_EQ(sc::Pending(), 1);
    QList<QColor> custom(16, Qt::black);
    EXPECT_EQ(dialogs::Colour(nullptr, Qt::blue, custom, true), QColor(Qt::red));
    EXPECT_EQ(sc::Last().colour, QColor(Qt::blue));
    EXPECT_TRUE(sc::Last().expanded);
    EXPECT_EQ(sc::Last().customColours.size(), 16);
}

TEST_F(Scripted, FolderAndFontDialogs)
{
    sc::QueueFolder(dir.path());
    EXPECT_EQ(dialogs::Folder(nullptr, "请选择文件夹"), QDir(dir.path()).absolutePath());
    EXPECT_EQ(sc::Last().title, "请选择文件夹");
    sc::QueueFolder(dir.path() + "/missing");
    EXPECT_EQ(dialogs::Folder(nullptr, "x"), std::nullopt);
    sc::QueueCancel("folder");
    EXPECT_EQ(dialogs::Folder(nullptr, "x"), std::nullopt);
    sc::QueueFont(QFont("黑体", 14));
    const auto f = dialogs::Font(nullptr, QFont("宋体"), "字体");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->pointSize(), 14);
    EXPECT_EQ(sc::Failures().size(), 1) << sc::Failures().join("; ").toStdString();
}

TEST_F(Scripted, PopupMenuTriggersTheQueuedItem)
{
    QMenu menu("编辑窗口");
    QString chosen;
    for (const char* t : {"编辑内容", "关闭编辑", "粘贴内容"})
        QObject::connect(menu.addAction(QString::fromUtf8(t)), &QAction::triggered,
                         [&, t] { chosen = QString::fromUtf8(t); });
    menu.actions()[1]->setVisible(false);
    sc::QueueMenu("粘贴内容");
    PopupMenu(&menu);
    EXPECT_EQ(chosen, "粘贴内容");
    EXPECT_EQ(sc::Last().items, QStringList({"编辑内容", "粘贴内容"}));
    chosen.clear();
    sc::QueueMenu({});
    PopupMenu(&menu);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(sc::Failures().isEmpty());
}

TEST(DialogFilters, QtFormOfTheSystemsFilterEntries)
{
    EXPECT_EQ(dialogs::QtFilter({"Me File(*.QBD)", "*.QBD"}), "Me File(*.QBD)");
    EXPECT_EQ(dialogs::QtFilter({"*.DOC;*.DOCX", "*.DOC;*.DOCX"}), "*.DOC;*.DOCX (*.DOC *.DOCX)");
}
