// The boxes and file dialogs as a user meets them: real keys on the shown window, the keyboard
// back in the window that opened them, each dialog in its last folder and in Chinese.
#include "engine/boxes/boxes.h"
#include "engine/boxes/frmBOXEx.h"
#include "platform/forms/form.h"
#include "platform/forms/script.h"
#include "tests/harness/harness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace sc = forms::script;

namespace {

// Boxes and dialogs really shown, for the test's own hands.
class UserTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        qbtest::ProgramFolderTest::SetUp();
        sc::Reset();
        sc::SetScripted(false);
    }
    void TearDown() override
    {
        sc::SetScripted(true);
        sc::Reset();
        qbtest::ProgramFolderTest::TearDown();
    }

    // Runs `hands` on the modal window once it shows; a window still open after them is
    // closed so that the test never waits for a user.
    template <class W> static void whenShown(std::function<void(W*)> hands, const char* what = "")
    {
        QTimer::singleShot(0, [hands, what] {
            W* shown = nullptr;
            QTest::qWaitFor(
                [&] {
                    shown = qobject_cast<W*>(QApplication::activeModalWidget());
                    return shown && shown->isVisible();
                },
                3000);
            if (!shown) {
                ADD_FAILURE() << "no window showed: " << what;
                return;
            }
            QPointer<W> guard(shown);
            hands(shown);
            QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 1000);
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the window stayed open: " << what;
                guard->close();
            }
        });
    }
    static QWidget* keyTarget(QWidget* w) { return w->focusWidget() ? w->focusWidget() : w; }
};

} // namespace

TEST_F(UserTest, BoxesAnswerTheKeysAUserPresses)
{
    struct Case
    {
        const char* name;
        bool input, exitButton;
        QString preset, typed;
        Qt::Key key;
        QString answer; // input box: the text; message box: "QBD" for True
    };
    const Case cases[] = {
        {"message with only 确定, Escape", false, false, {}, {}, Qt::Key_Escape, "QBD"},
        {"message with 退出, Escape", false, true, {}, {}, Qt::Key_Escape, ""},
        {"message with 退出, Enter on 退出", false, true, {}, {}, Qt::Key_Return, ""},
        {"input, typing replaces the preset", true, true, "4-20", "5-9", Qt::Key_Return, "5-9"},
        {"input, the preset taken as it is", true, true, "4-20", {}, Qt::Key_Return, "4-20"},
        {"input, Escape", true, true, "4-20", {}, Qt::Key_Escape, ""},
        {"input without 退出, Escape", true, false, "abc", {}, Qt::Key_Escape, ""},
    };
    for (const Case& c : cases) {
        whenShown<boxes::frmBOXEx>(
            [&c](boxes::frmBOXEx* box) {
                if (!c.typed.isEmpty())
                    QTest::keyClicks(keyTarget(box), c.typed);
                QTest::keyClick(keyTarget(box), c.key);
            },
            c.name);
        if (c.input)
            EXPECT_EQ(boxes::InputBoxXP("请输入编号介于的范围：", "编号", c.preset, c.exitButton), c.answer)
                << c.name;
        else
            EXPECT_EQ(boxes::msGBoxXP("已经到第一个了，不能再向上！", 4, c.exitButton), c.answer == "QBD")
                << c.name;
    }
}

TEST_F(UserTest, TheKeyboardGoesBackToTheWindowAndControlThatOpenedTheBox)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    int newPapers = 0;
    auto* ctrlN = new QAction(&window);
    ctrlN->setShortcut(QKeySequence("Ctrl+N"));
    QObject::connect(ctrlN, &QAction::triggered, [&] { ++newPapers; });
    window.addAction(ctrlN);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    const struct
    {
        const char* name;
        std::function<void()> open;
    } openers[] = {
        {"message box",
         [] {
             whenShown<boxes::frmBOXEx>(
                 [](boxes::frmBOXEx* b) { QTest::keyClick(keyTarget(b), Qt::Key_Return); }, "message box");
             boxes::msGBoxXP("已保存。", 4);
         }},
        {"input box",
         [] {
             whenShown<boxes::frmBOXEx>(
                 [](boxes::frmBOXEx* b) { QTest::keyClick(keyTarget(b), Qt::Key_Escape); }, "input box");
             boxes::InputBoxXP("请输入：", {}, "x", true);
         }},
        {"file dialog",
         [] {
             whenShown<QFileDialog>([](QFileDialog* d) { QTest::keyClick(keyTarget(d), Qt::Key_Escape); },
                                    "file dialog");
             QString path;
             boxes::GetDBName("QBD", path, "打开题库", 0, true);
         }},
    };
    for (const auto& o : openers) {
        o.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == second; }, 2000)) << o.name;
        const int before = newPapers;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_N,
                        Qt::ControlModifier);
        EXPECT_EQ(newPapers, before + 1) << o.name << ": Ctrl+N works at once";
    }
}

TEST_F(UserTest, AFileDialogStartsWhereItWasLastUsedAndSpeaksChinese)
{
    const QString banks = appPath() + "/banks";
    ASSERT_TRUE(QDir().mkpath(banks));
    ASSERT_TRUE(qbtest::WriteBytes(banks + "/wuli.QBD", QByteArray(3000, 'x')));
    ASSERT_TRUE(qbtest::WriteBytes(banks + "/小.QBD", QByteArray(10, 'x')));
    forms::InstallChineseTranslations();

    // First use: the user types the full name and presses Enter.
    QStringList headers, sizes, dates, types, filters, labels, stray;
    bool columnsFit = true;
    whenShown<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(banks); // the user walks to the folder
        QTest::qWait(300);      // the folder is read in the background
        for (QTreeView* v : d->findChildren<QTreeView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->columnCount(v->rootIndex()) < 4)
                continue;
            for (int col = 0; col < 4; ++col)
                headers << v->model()->headerData(col, Qt::Horizontal).toString();
            for (int row = 0; row < v->model()->rowCount(v->rootIndex()); ++row) {
                sizes << v->model()->index(row, 1, v->rootIndex()).data().toString();
                types << v->model()->index(row, 2, v->rootIndex()).data().toString();
                dates << v->model()->index(row, 3, v->rootIndex()).data().toString();
            }
            const QFontMetrics fm(v->font());
            for (int col = 1; col < 4; ++col)
                for (int row = 0; row < v->model()->rowCount(v->rootIndex()); ++row) {
                    const QString text = v->model()->index(row, col, v->rootIndex()).data().toString();
                    if (fm.horizontalAdvance(text) > v->header()->sectionSize(col))
                        columnsFit = false;
                }
        }
        if (qEnvironmentVariableIsSet("QB_SHOTS")) // a picture to look at
            d->grab().save(qEnvironmentVariable("QB_SHOTS") + "/file-dialog.png");
        filters = d->nameFilters();
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible()) {
                labels << l->text();
                if (!l->buddy() && l->text().contains('&')) // no access key: the "&" shows
                    stray << l->text();
            }
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible())
                labels << b->text();
        QTest::keyClicks(keyTarget(d), banks + "/wuli.QBD");
        QTest::keyClick(keyTarget(d), Qt::Key_Return);
    });
    QString path;
    ASSERT_TRUE(boxes::GetDBName("QBD", path, "打开导入文件！", 0, true));
    EXPECT_EQ(QFileInfo(path).absoluteFilePath(), QFileInfo(banks + "/wuli.QBD").absoluteFilePath());
    EXPECT_EQ(headers, QStringList({"名称", "大小", "类型", "修改日期"}));
    EXPECT_TRUE(sizes.contains("3 KB") && sizes.contains("1 KB")) << sizes.join(" | ").toStdString();
    EXPECT_TRUE(types.contains("QBD 文件")) << types.join(" | ").toStdString();
    for (const QString& d : dates)
        EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$").match(d).hasMatch())
            << d.toStdString();
    EXPECT_TRUE(columnsFit) << "size, type and date show whole";
    EXPECT_EQ(filters.value(0), "QBD 文件(*.QBD)");
    const QString all = labels.join(' ');
    for (const char* english : {"Look in", "File name", "Files of type", "Open", "Cancel", "bytes"})
        EXPECT_FALSE(all.contains(english)) << english << " in " << all.toStdString();
    EXPECT_TRUE(all.contains("查找范围") && all.contains("文件类型") && all.contains("取消"))
        << all.toStdString();
    EXPECT_TRUE(stray.isEmpty()) << "shown with its \"&\": " << stray.join(' ').toStdString();

    // The same dialog opens in that folder; another dialog keeps its own start.
    const struct
    {
        const char* title;
        QString start;
    } next[] = {{"打开导入文件！", banks}, {"打开题库", QDir::currentPath()}};
    for (const auto& n : next) {
        QString seen;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            seen = d->directory().absolutePath();
            QTest::keyClick(keyTarget(d), Qt::Key_Escape);
        });
        QString again = "old";
        EXPECT_FALSE(boxes::GetDBName("QBD", again, n.title, 0, true)) << "Escape cancels";
        EXPECT_EQ(again, "");
        EXPECT_EQ(seen, QDir(n.start).absolutePath()) << n.title;
    }
}

TEST_F(UserTest, ALongNameIsCutInItsMiddleSoTheReasonShows)
{
    const struct
    {
        const char* name;
        QString message, reason;
    } cases[] = {
        {"a 5,000-character document name",
         "文档名《" + QString(5000, QChar(u'测')) + ".docx》不能用作文件名！", "不能用作文件名"},
        {"a long path without brackets",
         "/tmp/" + QString("很长的文件夹/").repeated(60) + "试卷.docx 不能用作文件名！", "不能用作文件名"},
    };
    for (const auto& c : cases) {
        QString shown;
        int height = 0;
        bool whole = false;
        whenShown<boxes::frmBOXEx>([&](boxes::frmBOXEx* box) {
            shown = box->Label1->Caption();
            if (qEnvironmentVariableIsSet("QB_SHOTS")) // a picture to look at
                box->grab().save(qEnvironmentVariable("QB_SHOTS") + "/long-name-" +
                                 QString::number(shown.size()) + ".png");
            height = box->height();
            whole = box->Label1->heightForWidth(box->Label1->width()) <= box->Label1->height();
            QTest::keyClick(keyTarget(box), Qt::Key_Escape);
        });
        boxes::msGBoxXP(c.message, 5);
        EXPECT_TRUE(shown.contains(c.reason)) << c.name;
        EXPECT_TRUE(shown.contains("…")) << c.name;
        EXPECT_TRUE(whole) << c.name << ": the whole message fits in the box";
        EXPECT_LT(height, 400) << c.name;
    }
    EXPECT_EQ(boxes::frmBOXEx::ElideNames("试卷《初中物理》没有打开"), "试卷《初中物理》没有打开");
}

TEST_F(UserTest, EscapeClosesAModalWindowAsItsCloseButtonDoes)
{
    forms::Form chooser;
    chooser.resize(200, 100);
    auto* field = new QLineEdit(&chooser);
    field->setFocus();
    bool closed = false;
    QObject::connect(&chooser, &forms::Form::unloaded, [&] { closed = true; });
    whenShown<forms::Form>([](forms::Form* f) { QTest::keyClick(keyTarget(f), Qt::Key_Escape); }, "chooser");
    chooser.ShowModal();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(chooser.isVisible());
    // Not shown modally, Escape is left to the window.
    chooser.show();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(chooser.isVisible());
    chooser.close();
}
