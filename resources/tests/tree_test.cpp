// The directory tree: what the teacher sees and what the library keeps after each command.
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"

#include <QLineEdit>
#include <QTest>

using namespace zytest;

namespace {

class TreeTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        lib = makeLibrary("测试", {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"});
        addDocument(lib, "函数", "函数讲义", "DOCX", "f");
        addDocument(lib, "数列", "数列练习", "DOCX", "s");
        addDocument(lib, "QBD", "杂项", "TXT", "q");
        addDocument(lib, "古文", "古文选读", "TXT", "g");
    }
    // Main folder|sub-folder rows in their stored order; documents as name|sub-folder.
    QStringList folders()
    {
        return rows(lib, "select 章||'|'||ifnull(节,'NULL') from 文档章 order by rowid");
    }
    QStringList documents() { return rows(lib, "select 文档名称||'|'||节 from 文档表 order by 编号"); }
    QStringList shownTree(frmWgs* w)
    {
        QStringList out;
        forms::Node* root = w->TreeView1->Nodes().Item(1);
        for (forms::Node* m = root ? root->Child() : nullptr; m; m = m->Next())
            out << m->Text() + ":" + children(m).join(",");
        return out;
    }
    void menu(frmWgs* w, const QString& caption)
    {
        for (int i : w->mnuFile->Indexes())
            if (w->mnuFile->Item(i)->Caption() == caption)
                w->mnuFile->Item(i)->action()->trigger();
    }
    QString lib;
};

} // namespace

TEST_F(TreeTest, LoadShowsEveryMainFolderExpandedAndSelectsTheFirst)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    forms::Node* root = w->TreeView1->Nodes().Item(1);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Text(), "文档管理");
    EXPECT_EQ(root->Key(), "\\\\Type");
    EXPECT_EQ(shownTree(w), QStringList({"A数学:函数,数列", "B语文:古文,QBD", "C物理:函数"}));
    for (forms::Node* m = root->Child(); m; m = m->Next()) {
        EXPECT_TRUE(m->Expanded());
        EXPECT_EQ(m->Image(), 4);
        EXPECT_EQ(m->Tag(), m->Text());
    }
    EXPECT_EQ(w->TreeView1->SelectedItem()->Text(), "A数学");
    EXPECT_EQ(w->ListView1->ListItems().Count(), 0);
}

TEST_F(TreeTest, MovesSwapOnlyWithinTheMainFolder)
{
    const struct
    {
        const char *main, *sub, *command;
        QStringList tree, rows;
        const char* selected;
    } cases[] = {
        {"A数学",
         "数列",
         "上移",
         {"A数学:数列,函数", "B语文:古文,QBD", "C物理:函数"},
         {"A数学|数列", "A数学|函数", "B语文|古文", "B语文|QBD", "C物理|函数"},
         "数列"},
        {"A数学",
         "函数",
         "下移",
         {"A数学:数列,函数", "B语文:古文,QBD", "C物理:函数"},
         {"A数学|数列", "A数学|函数", "B语文|古文", "B语文|QBD", "C物理|函数"},
         "函数"},
        {"B语文",
         "古文",
         "下移",
         {"A数学:函数,数列", "B语文:QBD,古文", "C物理:函数"},
         {"A数学|函数", "A数学|数列", "B语文|QBD", "B语文|古文", "C物理|函数"},
         "古文"},
        // At the ends of a main folder nothing moves.
        {"A数学",
         "函数",
         "上移",
         {"A数学:函数,数列", "B语文:古文,QBD", "C物理:函数"},
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         "函数"},
        {"C物理",
         "函数",
         "下移",
         {"A数学:函数,数列", "B语文:古文,QBD", "C物理:函数"},
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         "函数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.main) + "/" + c.sub + " " + c.command);
        makeLibrary("测试", {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"});
        addDocument(lib, "函数", "函数讲义", "DOCX", "f");
        newEngine();
        frmWgs* w = openManager("测试");
        ASSERT_TRUE(w);
        w->TreeView1->SelectedItem(findNode(w->TreeView1, c.sub, c.main));
        menu(w, c.command);
        EXPECT_EQ(shownTree(w), c.tree);
        EXPECT_EQ(w->TreeView1->SelectedItem()->Text(), c.selected);
        EXPECT_EQ(folders(), c.rows);
        // Documents name their sub-folder, so they follow the name.
        EXPECT_EQ(documents(), QStringList{"函数讲义|函数"});
        frmWgs::UnloadWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TreeTest, AFailedStatementLeavesTreeAndLibraryAsTheyWere)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    engine->failUpdateContaining = "Update 文档章";
    w->TreeView1->SelectedItem(findNode(w->TreeView1, "数列", "A数学"));
    menu(w, "上移");
    EXPECT_EQ(shownTree(w), QStringList({"A数学:函数,数列", "B语文:古文,QBD", "C物理:函数"}));
    EXPECT_TRUE(engine->lastText().startsWith("资源库没有更改")) << engine->lastText().toStdString();
    engine->failUpdateContaining.clear();
    EXPECT_EQ(folders(), QStringList({"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"}));
}

TEST_F(TreeTest, NewFoldersAreKeptAndNamesStandOnceInTheLibrary)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    forms::Node* root = w->TreeView1->Nodes().Item(1);
    // A main folder without a sub-folder yet, with a quote in its name.
    w->TreeView1->SelectedItem(root);
    engine->inputs = {"D化学'实验"};
    menu(w, "新建");
    forms::Node* d = findNode(w->TreeView1, "D化学'实验");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Tag(), "D化学'实验");
    EXPECT_EQ(folders().last(), "D化学'实验|NULL");
    // The same main folder again, and a sub-folder name used elsewhere, are refused.
    w->TreeView1->SelectedItem(root);
    engine->inputs = {"A数学"};
    menu(w, "新建");
    EXPECT_TRUE(engine->lastText().contains("已经存在"));
    w->TreeView1->SelectedItem(d);
    engine->inputs = {"古文"};
    menu(w, "新建");
    EXPECT_TRUE(engine->lastText().contains("已经在《B语文》下面"));
    EXPECT_EQ(children(d), QStringList());
    // Reopened, the empty main folder is still there.
    frmWgs::UnloadWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    newEngine();
    w = openManager("测试");
    ASSERT_TRUE(w);
    EXPECT_EQ(shownTree(w).last(), "D化学'实验:");
    d = findNode(w->TreeView1, "D化学'实验");
    w->TreeView1->SelectedItem(d);
    engine->inputs = {"溶液"};
    menu(w, "新建");
    EXPECT_EQ(children(d), QStringList{"溶液"});
    EXPECT_EQ(folders().last(), "D化学'实验|溶液");
    EXPECT_EQ(folders().filter("NULL"), QStringList());
}

TEST_F(TreeTest, DeletingTheLastSubFolderKeepsItsMainFolderAndTheDocuments)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    w->TreeView1->SelectedItem(findNode(w->TreeView1, "函数", "C物理"));
    engine->answers = {false};
    menu(w, "删除");
    EXPECT_EQ(engine->lastText(), "确定要删除《C物理》\\《函数》吗？");
    EXPECT_EQ(shownTree(w).last(), "C物理:函数");
    w->TreeView1->SelectedItem(findNode(w->TreeView1, "函数", "C物理"));
    engine->answers = {true};
    menu(w, "删除");
    EXPECT_EQ(shownTree(w), QStringList({"A数学:函数,数列", "B语文:古文,QBD", "C物理:"}));
    EXPECT_EQ(folders(), QStringList({"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|NULL"}));
    EXPECT_EQ(documents().size(), 4);
}

TEST_F(TreeTest, RenamingThroughTheLabelEditor)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    auto rename = [&](forms::Node* n, const QString& to, bool confirm) {
        w->TreeView1->SelectedItem(n);
        engine->answers = {confirm};
        menu(w, "编辑");
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w->TreeView1->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return false;
        editor->setText(to);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };
    const struct
    {
        const char *main, *node, *to;
        bool confirm;
        const char* shown; // the node's text afterwards
        QStringList rows, docs;
    } cases[] = {
        // Refused or empty: nothing changes.
        {"",
         "A数学",
         "A代数",
         false,
         "A数学",
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         {}},
        {"A数学",
         "数列",
         "",
         true,
         "数列",
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         {}},
        // A name in use elsewhere is refused.
        {"A数学",
         "数列",
         "古文",
         true,
         "数列",
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         {}},
        {"",
         "B语文",
         "A数学",
         true,
         "B语文",
         {"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"},
         {}},
        // Documents follow a renamed sub-folder.
        {"A数学",
         "数列",
         "级数",
         true,
         "级数",
         {"A数学|函数", "A数学|级数", "B语文|古文", "B语文|QBD", "C物理|函数"},
         {"函数讲义|函数", "数列练习|级数", "杂项|QBD", "古文选读|古文"}},
        // ... unless another main folder lists them under that name too.
        {"C物理",
         "函数",
         "映射",
         true,
         "映射",
         {"A数学|函数", "A数学|级数", "B语文|古文", "B语文|QBD", "C物理|映射"},
         {"函数讲义|函数", "数列练习|级数", "杂项|QBD", "古文选读|古文"}},
        {"",
         "A数学",
         "A代数",
         true,
         "A代数",
         {"A代数|函数", "A代数|级数", "B语文|古文", "B语文|QBD", "C物理|映射"},
         {"函数讲义|函数", "数列练习|级数", "杂项|QBD", "古文选读|古文"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " -> " + c.to);
        forms::Node* n = findNode(w->TreeView1, c.node, c.main);
        ASSERT_TRUE(n);
        ASSERT_TRUE(rename(n, c.to, c.confirm));
        EXPECT_EQ(n->Text(), c.shown);
        EXPECT_EQ(folders(), c.rows);
        if (!c.docs.isEmpty()) {
            EXPECT_EQ(documents(), c.docs);
        }
    }
    // The renamed main folder's new sub-folder goes under its new name.
    forms::Node* a = findNode(w->TreeView1, "A代数");
    EXPECT_EQ(a->Tag(), "A代数");
    w->TreeView1->SelectedItem(a);
    engine->inputs = {"方程"};
    menu(w, "新建");
    EXPECT_EQ(folders().last(), "A代数|方程");
}

TEST_F(TreeTest, DroppingADocumentOnASubFolderMovesIt)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    forms::Node* source = findNode(w->TreeView1, "函数", "A数学");
    w->TreeView1->SelectedItem(source);
    w->TreeView1_NodeClick(source);
    ASSERT_EQ(w->ListView1->ListItems().Count(), 1);
    int effect = 0;
    // The root, a main folder and the folder it lies in take nothing.
    for (forms::Node* t : {w->TreeView1->Nodes().Item(1), findNode(w->TreeView1, "B语文"), source}) {
        w->TreeView1->DropHighlight(t);
        w->TreeView1_OLEDragDrop(nullptr, effect, 1, 0, 0, 0);
    }
    EXPECT_EQ(engine->shown.size(), 0);
    w->TreeView1->DropHighlight(findNode(w->TreeView1, "古文"));
    engine->answers = {true};
    w->TreeView1_OLEDragDrop(nullptr, effect, 1, 0, 0, 0);
    EXPECT_EQ(engine->lastText(), "确实要移动文件《函数讲义》到《古文》下面吗？");
    EXPECT_EQ(w->ListView1->ListItems().Count(), 0);
    EXPECT_EQ(documents().first(), "函数讲义|古文");
    EXPECT_FALSE(w->TreeView1->DropHighlight());
}

TEST_F(TreeTest, ARenameOntoATakenNameIsRefusedBeforeTheUserIsAsked)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    const struct
    {
        const char* name;
        const char* node;
        const char* parent;
        const char* to;
        const char* said;
    } cases[] = {
        {"main folder", "A数学", "", "B语文", "文档主目录《B语文》已经存在！"},
        {"sub-folder", "数列", "A数学", "古文", "文档次目录《古文》已经在《B语文》下面，请换一个名称！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Node* n = findNode(w->TreeView1, c.node, c.parent);
        ASSERT_TRUE(n);
        w->TreeView1->SelectedItem(n);
        engine->shown.clear();
        engine->answers = {true};
        w->TreeView1->StartLabelEdit();
        auto* line = w->TreeView1->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setText(c.to);
        QTest::keyClick(line, Qt::Key_Return);
        QTest::qWait(20);
        ASSERT_EQ(engine->shown.size(), 1);
        EXPECT_EQ(engine->shown[0].text, c.said);
        EXPECT_EQ(n->Text(), c.node);
    }
    EXPECT_EQ(folders(), QStringList({"A数学|函数", "A数学|数列", "B语文|古文", "B语文|QBD", "C物理|函数"}));
}
