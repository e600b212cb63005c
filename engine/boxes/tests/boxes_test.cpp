#include "engine/boxes/boxes.h"
#include "engine/boxes/frmBOXEx.h"
#include "platform/forms/form.h"
#include "platform/forms/script.h"
#include "platform/win/registry.h"
#include "pnglib/LoadPNG.h"
#include "tests/harness/harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace sc = forms::script;
using sc::Action;

namespace {

class Boxes : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        qbtest::ProgramFolderTest::SetUp();
        sc::Reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(sc::Pending(), 0) << "every queued answer is used";
        sc::Reset();
        qbtest::ProgramFolderTest::TearDown();
    }
    // Queues one answer: typed text (or none) and the action.
    static void queue(const std::optional<QString>& typed, Action a)
    {
        if (typed)
            sc::QueueTyped(*typed, a);
        else {
            sc::Answer ans;
            ans.kind = "box";
            ans.action = a;
            sc::Queue(ans);
        }
    }
    com::Ptr<_LoadPNG> loader; // as the engine object keeps it
};

} // namespace

TEST_F(Boxes, MessageBoxAnswers)
{
    struct Case
    {
        const char* name;
        bool exitButton;
        Action action;
        bool expected;
    };
    const Case cases[] = {
        {"only 确定, pressed", false, Action::Ok, true},
        {"确定 with 退出 shown", true, Action::Ok, true},
        {"退出", true, Action::Exit, false},
        {"closed by the window's button", true, Action::Close, false},
        {"Enter on the focused 退出", true, Action::Enter, false},
        {"Enter on the focused 确定", false, Action::Enter, true},
    };
    for (const Case& c : cases) {
        sc::Reset();
        queue(std::nullopt, c.action);
        EXPECT_EQ(boxes::msGBoxXP("确定要删除吗？", 2, c.exitButton, "提示", &loader), c.expected) << c.name;
        EXPECT_TRUE(sc::Failures().isEmpty()) << c.name << ": " << sc::Failures().join("; ").toStdString();
        const sc::Shown s = sc::Last();
        EXPECT_EQ(s.prompt, "确定要删除吗？") << c.name;
        EXPECT_EQ(s.title, "提示") << c.name;
        EXPECT_EQ(s.icon, 2) << c.name;
        EXPECT_FALSE(s.input) << c.name;
        EXPECT_EQ(s.exitButton, c.exitButton) << c.name;
    }
}

TEST_F(Boxes, TheWholeMessageShowsHoweverLongItIs)
{
    const QString path =
        "/home/老师/文档/二〇二四学年第一学期/八年级物理/期末复习/WordFile/初中物理试卷.docx";
    const struct
    {
        const char* name;
        QString text;
        bool grows;
    } cases[] = {
        {"short", "确定要删除吗？", false},
        {"a long path", "试卷《" + path + "》没有打开，请先打开试卷。", true},
        {"many lines", QString("第一行\n").repeated(8) + "最后一行", true},
    };
    for (const auto& c : cases) {
        sc::Reset();
        queue(std::nullopt, Action::Ok);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<boxes::frmBOXEx*>(top);
                if (!box || !box->isVisible())
                    continue;
                seen = true;
                forms::Label* l = box->Label1;
                EXPECT_LE(l->heightForWidth(l->width()), l->height()) << c.name;
                for (int i : {0, 1}) {
                    const QRect b = box->CmdRespon(i)->geometry();
                    EXPECT_GE(b.top(), l->geometry().bottom()) << c.name;
                    EXPECT_LE(b.bottom(), box->height()) << c.name;
                }
                EXPECT_EQ(box->height() > 150, c.grows) << c.name << " " << box->height();
            }
        });
        EXPECT_TRUE(boxes::msGBoxXP(c.text, 4, true, "提示", &loader)) << c.name;
        EXPECT_TRUE(seen) << c.name;
    }
}

TEST_F(Boxes, InputBoxAnswers)
{
    struct Case
    {
        const char* name;
        QString start;
        std::optional<QString> typed;
        Action action;
        QString expected;
    };
    const Case cases[] = {
        {"确定 keeps the starting text", "abc", std::nullopt, Action::Ok, "abc"},
        {"Enter in a filled field", "abc", std::nullopt, Action::Enter, "abc"},
        {"Escape", "abc", std::nullopt, Action::Escape, ""},
        {"退出", "abc", std::nullopt, Action::Exit, ""},
        {"typed text", "", QString("12"), Action::Ok, "12"},
        {"typed QBD is text, not the OK marker", "", QString("QBD"), Action::Enter, "QBD"},
        {"empty field, Enter", "", std::nullopt, Action::Enter, ""},
        {"empty field, Escape", "", std::nullopt, Action::Escape, ""},
        {"empty field, 退出", "", std::nullopt, Action::Exit, ""},
        {"empty field, 确定", "", std::nullopt, Action::Ok, ""},
        {"closed by the window's button", "abc", std::nullopt, Action::Close, ""},
    };
    for (const Case& c : cases) {
        sc::Reset();
        queue(c.typed, c.action);
        EXPECT_EQ(boxes::InputBoxXP("请输入试题等于的编号！", "编号", c.start, true, &loader), c.expected)
            << c.name;
        EXPECT_TRUE(sc::Failures().isEmpty()) << c.name << ": " << sc::Failures().join("; ").toStdString();
        EXPECT_EQ(sc::Last().icon, 3) << c.name;
        EXPECT_TRUE(sc::Last().input) << c.name;
        EXPECT_EQ(sc::Last().text, c.start) << c.name;
    }
}

TEST_F(Boxes, ClosingTheWindowNeverReturnsThePreviousAnswer)
{
    sc::QueueOk();
    EXPECT_TRUE(boxes::msGBoxXP("先确定", 4, true, {}, &loader));
    sc::QueueClose();
    EXPECT_FALSE(boxes::msGBoxXP("要删除整个学科吗？", 1, true, {}, &loader));
    EXPECT_EQ(boxes::BoxResult(), "");

    sc::QueueTyped("first", Action::Ok);
    EXPECT_EQ(boxes::InputBoxXP("a", {}, {}, true, &loader), "first");
    sc::QueueClose();
    EXPECT_EQ(boxes::InputBoxXP("b", {}, "start", true, &loader), "");
}

TEST_F(Boxes, CaptionFallsBackToTheFormsOwnForEveryBox)
{
    sc::QueueOk();
    boxes::msGBoxXP("m", 4, false, "自己的标题", &loader);
    EXPECT_EQ(sc::Last().title, "自己的标题");
    sc::QueueOk();
    boxes::msGBoxXP("m", 4, false, {}, &loader);
    EXPECT_EQ(sc::Last().title, "Quilmo软件");
}

TEST_F(Boxes, NumbersWithoutAPictureAndAMissingImageLibraryStillShowTheBox)
{
    // No image library is registered in this platform root.
    struct Case
    {
        int icon;
    };
    for (Case c : {Case{0}, Case{6}, Case{-1}, Case{3}}) {
        sc::Reset();
        sc::QueueOk();
        EXPECT_TRUE(boxes::msGBoxXP("请确认", static_cast<int16_t>(c.icon), true, {}, &loader)) << c.icon;
        ASSERT_EQ(sc::History().size(), 1) << c.icon;
        EXPECT_FALSE(sc::Last().picture) << c.icon;
        EXPECT_EQ(sc::Last().icon, c.icon);
    }
    EXPECT_FALSE(loader) << "no image object without the library";
}

TEST_F(Boxes, ShieldPicturesComeFromTheImageLibrary)
{
    if (!copyFromDist("QlmTbar.so"))
        GTEST_SKIP() << "the image library is not built";
    QString error;
    ASSERT_EQ(com::RegisterServer(appPath() + "/QlmTbar.so", false, &error), com::S_OK)
        << error.toStdString();
    if (!com::CreateObject<_LoadPNG>(qlm::kLoadPNGProgId, &error))
        GTEST_SKIP() << "the image library gives no image object: " << error.toStdString();
    struct Case
    {
        int icon;
        bool picture;
    };
    for (Case c : {Case{1, true}, Case{3, true}, Case{5, true}, Case{6, false}, Case{0, false}}) {
        sc::Reset();
        sc::QueueOk();
        boxes::msGBoxXP("m", static_cast<int16_t>(c.icon), false, {}, &loader);
        EXPECT_EQ(sc::Last().picture, c.picture) << c.icon;
    }
    sc::QueueOk();
    boxes::InputBoxXP("p", {}, {}, false, &loader);
    EXPECT_TRUE(sc::Last().picture);
    EXPECT_TRUE(loader) << "the engine object keeps its image object";
}

TEST_F(Boxes, WithoutAQueuedAnswerABoxFailsAtOnceAsAnExit)
{
    EXPECT_FALSE(boxes::msGBoxXP("无人回答", 1, true));
    EXPECT_EQ(boxes::InputBoxXP("无人回答", {}, "x"), "");
    EXPECT_EQ(sc::Failures().size(), 2);
    // a queued answer of another kind is not taken by a box
    sc::QueueFile("/tmp/x");
    EXPECT_FALSE(boxes::msGBoxXP("m", 1));
    EXPECT_EQ(sc::Pending(), 1);
    sc::Reset();
}

TEST_F(Boxes, ExitOnABoxWithoutTheExitButtonIsAScriptError)
{
    sc::QueueExit();
    EXPECT_FALSE(boxes::msGBoxXP("只有确定", 4, false));
    EXPECT_FALSE(sc::Failures().isEmpty());
    sc::Reset();
}

// ---- dialogs ----

class Dialogs : public Boxes
{
};

TEST_F(Dialogs, GetDBNameFiltersAndStartFolders)
{
    struct Case
    {
        QString ext;
        QString filter;
        bool startsInBank;
        QString suffix;
    };
    const Case cases[] = {
        {"QBD", "Me File(*.QBD)|*.QBD", true, "QBD"},
        {"qbd", "Me File(*.qbd)|*.qbd", true, "qbd"},
        {"DOCDOCX", "*.DOC;*.DOCX|*.DOC;*.DOCX", false, "DOC"},
        {"TXT", "Me File(*.TXT)|*.TXT", false, "TXT"},
        // Any file, README and Makefile too: no suffix is added to a typed name.
        {"*", "All File(*)|*", false, ""},
    };
    for (const Case& c : cases) {
        sc::Reset();
        sc::QueueCancel("file");
        QString fi = "was here";
        EXPECT_FALSE(boxes::GetDBName(c.ext, fi, "打开题库", 0, true, dataPath())) << c.ext.toStdString();
        EXPECT_EQ(fi, "") << "a cancel empties the name";
        const sc::Shown s = sc::Last();
        EXPECT_EQ(s.title, "打开题库");
        EXPECT_EQ(s.filters, QStringList({c.filter})) << c.ext.toStdString();
        EXPECT_EQ(s.folder.isEmpty(), !c.startsInBank) << c.ext.toStdString();
        EXPECT_EQ(s.defaultSuffix, c.suffix);
    }
}

// In the real file dialog, a file without an extension is typed and opened as it is named.
TEST_F(Dialogs, AFileWithoutExtensionIsOpenedFromTheRealDialog)
{
    const QString readme = dataPath() + "/README";
    QFile f(readme);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("说明");
    f.close();
    sc::SetScripted(false);
    bool typed = false;
    QTimer type;
    type.setInterval(50);
    QObject::connect(&type, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || typed)
            return;
        typed = true;
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(readme);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Whatever the dialog then shows (a message that the file is not there) is closed.
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [] {
        for (int i = 0; i < 3; ++i)
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
    });
    type.start();
    close.start(3000);
    QString fi;
    const bool chosen = boxes::GetDBName("*", fi, "打开上传的文档", 0, true);
    sc::SetScripted(true);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(QFileInfo(fi).absoluteFilePath(), QFileInfo(readme).absoluteFilePath());
}

TEST_F(Dialogs, GetDBNameOpensExistingFilesAndSavesNewOnes)
{
    const QString existing = dataPath() + "/物理.QBD";
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case
    {
        const char* name;
        bool open;
        QString answer;
        bool ok;
        QString path;
    };
    const Case cases[] = {
        {"open an existing bank", true, existing, true, existing},
        {"open a missing bank", true, dataPath() + "/无.QBD", false, ""},
        {"save under a new name", false, dataPath() + "/新.QBD", true, dataPath() + "/新.QBD"},
        {"save a name without extension", false, dataPath() + "/新卷", true, dataPath() + "/新卷.QBD"},
        {"save over an existing file", false, existing, true, existing},
    };
    for (const Case& c : cases) {
        sc::Reset();
        sc::QueueFile(c.answer);
        QString fi = "old";
        EXPECT_EQ(boxes::GetDBName("QBD", fi, "t", 0, c.open), c.ok) << c.name;
        EXPECT_EQ(QFileInfo(fi).absoluteFilePath(),
                  c.path.isEmpty() ? QFileInfo("").absoluteFilePath() : QFileInfo(c.path).absoluteFilePath())
            << c.name;
        if (!c.ok) {
            EXPECT_EQ(fi, "") << c.name;
        }
        EXPECT_EQ(sc::Last().save, !c.open) << c.name;
        EXPECT_EQ(sc::Last().mustExist, c.open) << c.name;
    }
    sc::Reset();
}

TEST_F(Dialogs, SelectColorReturnsRgbOrMinusOneAndKeepsCustomColours)
{
    sc::QueueCancel("colour");
    EXPECT_EQ(boxes::SelectColor(0, 0x0000FF, false, true), -1);
    EXPECT_EQ(boxes::CustColors(), QList<int32_t>(16, 0xFFFFFF)) << "no stored settings: all white";
    EXPECT_EQ(sc::Last().colour, QColor(255, 0, 0)) << "the starting colour, red in the low byte";
    EXPECT_TRUE(sc::Last().customColours.contains(QColor(Qt::white)));

    ASSERT_TRUE(win::reg::SaveSetting("Zivur Non-ADL User Settings", "CustomColours", "3", "65280"));
    sc::QueueColour(QColor(0, 0, 255));
    EXPECT_EQ(boxes::SelectColor(0, 0, true, true), 0xFF0000);
    EXPECT_TRUE(sc::Last().expanded);
    EXPECT_EQ(boxes::CustColors()[3], 65280);
    EXPECT_EQ(sc::Last().customColours[3], QColor(0, 255, 0));
    // without reloading, the table stays as it was
    sc::QueueColour(QColor(1, 2, 3));
    EXPECT_EQ(boxes::SelectColor(0, 0), 1 | (2 << 8) | (3 << 16));
    EXPECT_EQ(boxes::CustColors()[3], 65280);
}

TEST_F(Dialogs, PathNameDOCEndsWithTheSeparatorOrIsABackslash)
{
    sc::QueueFolder(dataPath());
    EXPECT_EQ(boxes::PathNameDOC(0, "请选择保存的文件夹"), QDir(dataPath()).absolutePath() + "/");
    EXPECT_EQ(sc::Last().title, "请选择保存的文件夹");
    sc::QueueFolder("/");
    EXPECT_EQ(boxes::PathNameDOC(0, "x"), "/");
    sc::QueueCancel("folder");
    EXPECT_EQ(boxes::PathNameDOC(0, "x"), "\\");
    sc::QueueFolder(dataPath() + "/none");
    EXPECT_EQ(boxes::PathNameDOC(0, "x"), "\\");
    sc::Reset();
}

TEST(SystemServices, StripNullsKeepsTextWithoutNul)
{
    struct Case
    {
        QString in, out;
    };
    const Case cases[] = {
        {"abc", "abc"}, {QString("ab") + QChar(0) + "cd", "ab"},         {QString(QChar(0)) + "x", ""},
        {"", ""},       {"题库" + QString(QChar(0)) + QChar(0), "题库"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boxes::StripNulls(c.in), c.out) << c.in.toStdString();
}

TEST(SystemServices, TemporaryFolderAndSystemMenu)
{
    const QString t = boxes::sTemPath();
    EXPECT_TRUE(t.endsWith('/'));
    EXPECT_TRUE(QFileInfo(t).isDir());
    forms::Form w;
    boxes::DelSysMenu(forms::hWnd(&w));
    EXPECT_EQ(forms::SystemMenu(&w), QStringList({"移动", "最小化", "最大化", "-", "关闭"}));
    boxes::DelSysMenu(0); // no window: nothing happens
    forms::Form small;
    for (int i = 0; i < 6; ++i)
        forms::DeleteSystemMenuItem(&small, 0);
    boxes::DelSysMenu(forms::hWnd(&small));
    EXPECT_TRUE(forms::SystemMenu(&small).isEmpty()) << "removes what it can";
}
