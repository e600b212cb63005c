// Filling the window's tree, lists and combo from the bank.
#include "controls/FCombo.h"
#include "engine/tests/question_fixture.h"
#include "platform/ado/sql.h"
#include "platform/forms/listview.h"
#include "platform/forms/treeview.h"

#include <QSet>
#include <functional>

using namespace enginetest;

namespace {

// The tree as lines: indentation by level, then text, image, selected image, tag.
QStringList treeLines(forms::TreeView& tree)
{
    QStringList out;
    std::function<void(forms::Node*, int)> walk = [&](forms::Node* n, int depth) {
        for (; n; n = n->Next()) {
            out << QString(depth * 2, ' ') + n->Text() +
                       QString("/%1/%2/%3").arg(n->Image()).arg(n->SelectedImage()).arg(n->Tag());
            walk(n->Child(), depth + 1);
        }
    };
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        forms::Node* n = tree.Nodes().Item(i);
        if (!n->Parent()) {
            out << n->Text() + QString("/%1/%2/%3").arg(n->Image()).arg(n->SelectedImage()).arg(n->Tag());
            walk(n->Child(), 1);
        }
    }
    return out;
}

QStringList listLines(forms::ListView& list, int subItems)
{
    QStringList out;
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        forms::ListItem* item = list.ListItems().Item(i);
        QStringList cells{item->Text()};
        for (int s = 1; s <= subItems; ++s)
            cells << item->SubItems(s);
        cells << QString::number(item->SmallIcon());
        out << cells.join('|');
    }
    return out;
}

class FillTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        engine->TreeVObj(&tree);
        engine->ListVObj(&list);
        engine->TxListObj(&types);
    }
    forms::TreeView tree;
    forms::ListView list, types;
};

TEST_F(FillTest, ChapterTreeHasPartsChaptersAndPlaceholders)
{
    // Two parts begin with the same two characters; one has a quote in its name.
    for (const char* sql : {"Insert into 章节表(篇,章,章节) Values('第一篇 力','第一章','机械运动')",
                            "Insert into 章节表(篇,章,章节) Values('第一篇 力','第一章','长度')",
                            "Insert into 章节表(篇,章,章节) Values('第一篇 力','第二章','声现象')",
                            "Insert into 章节表(篇,章,章节) Values('第一篇''光','第三章','光的反射')",
                            "Insert into 章节表(篇,章,章节) Values('电学','第四章','电流')"})
        exec(QString::fromUtf8(sql));
    engine->AddTvwc(true, false);
    // Distinct values come sorted, numbered names in numeral order.
    EXPECT_EQ(treeLines(tree),
              (QStringList{"第一篇 力/1/0/", "  第一章/4/3/第一章", "    ***/0/0/", "  第二章/4/3/第二章",
                           "    ***/0/0/", "第一篇'光/1/0/", "  第三章/4/3/第三章", "    ***/0/0/",
                           "电学/1/0/", "  第四章/4/3/第四章", "    ***/0/0/"}));
    QStringList keys;
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        if (!tree.Nodes().Item(i)->Key().isEmpty())
            keys << tree.Nodes().Item(i)->Key();
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 3) << keys.join(',').toStdString();
    ASSERT_NE(tree.SelectedItem(), nullptr);
    EXPECT_EQ(tree.SelectedItem()->Index(), 2);
    EXPECT_FALSE(tree.Nodes().Item(2)->Expanded());
}

TEST_F(FillTest, ChaptersExpandWithCheckBoxesOrWhenAskedModulesOnlyWhenAsked)
{
    exec("Insert into 章节表(篇,章,章节) Values('力学','第一章','机械运动')");
    exec("Insert into 套题表(模块,套题) Values('模块一','第一套')");
    struct Case
    {
        bool chapters, checkboxes, expanded, wantExpanded;
    } cases[] = {{true, false, false, false},
                 {true, true, false, true},
                 {true, false, true, true},
                 {false, true, false, false},
                 {false, false, true, true}};
    for (const Case& c : cases) {
        tree.Checkboxes(c.checkboxes);
        engine->AddTvwc(c.chapters, c.expanded);
        ASSERT_GE(tree.Nodes().Count(), 2);
        EXPECT_EQ(tree.Nodes().Item(2)->Expanded(), c.wantExpanded)
            << c.chapters << c.checkboxes << c.expanded;
    }
}

TEST_F(FillTest, SetTreeHasRootEvenWhenEmpty)
{
    engine->AddTvwc(false, false);
    EXPECT_EQ(treeLines(tree), QStringList{"物理-拖放到此取消套题/1/3/"});
    EXPECT_EQ(tree.Nodes().Item(1)->Key(), "内部");
    EXPECT_EQ(tree.SelectedItem(), nullptr);

    exec("Insert into 套题表(模块,套题) Values('模块一','第一套')");
    exec("Insert into 套题表(模块,套题) Values('模块一','第二套')");
    engine->AddTvwc(false, false);
    EXPECT_EQ(treeLines(tree),
              (QStringList{"物理-拖放到此取消套题/1/3/", "  模块一/4/3/模块一", "    ***/0/0/"}));
    EXPECT_EQ(tree.SelectedItem()->Text(), "模块一");
}

TEST_F(FillTest, EmptyChapterTableGivesEmptyTree)
{
    engine->AddTvwc(true, true);
    EXPECT_EQ(tree.Nodes().Count(), 0);
}

TEST_F(FillTest, TreeViewNoAddsLeavesOfEachMode)
{
    for (const char* sql : {"Insert into 章节表(篇,章,章节) Values('力学','第一章','机械运动')",
                            "Insert into 章节表(篇,章,章节) Values('力学','第一章','长度')",
                            "Insert into 章节表(篇,章,章节) Values('力学','O''Brien','引号')",
                            "Insert into 套题表(模块,套题) Values('模块一','第一套')",
                            "Insert into 知识表(章节,知识) Values('第一章','速度')",
                            "Insert into 知识表(章节,知识) Values('第一章','速度')"})
        exec(QString::fromUtf8(sql));
    struct Case
    {
        QString mode, tag;
        QStringList leaves;
    } cases[] = {
        {"章节", " 第一章 ", {"机械运动", "长度"}},
        {"知识", "第一章", {"速度", "速度"}},
        {"套题", "模块一", {"第一套"}},
        {"章节", "O'Brien", {"引号"}},
        {"其他", "第一章", {}},
    };
    for (const Case& c : cases) {
        tree.Nodes().Clear();
        forms::Node* node = tree.Nodes().Add(QVariant(), forms::tvwLast, "k", "node");
        node->Tag(c.tag);
        engine->TreeViewNo(c.mode, node);
        QStringList got;
        for (forms::Node* n = node->Child(); n; n = n->Next()) {
            got << n->Text();
            EXPECT_EQ(n->Image(), 2);
            EXPECT_EQ(n->SelectedImage(), 3);
        }
        EXPECT_EQ(got, c.leaves) << c.mode.toStdString() << " " << c.tag.toStdString();
    }
}

TEST_F(FillTest, NumberedNamesComeInNumeralOrderTheRestAsSorted)
{
    // Parts, the chapters of a part and the sections of a chapter, each inserted out of order.
    const struct
    {
        const char* part;
        const char* chapter;
        const char* section;
    } rows[] = {
        {"第三篇 热", "第十二章 内能", "第十节"},
        {"第三篇 热", "第二章 温度", "第二节 熔化"},
        {"第三篇 热", "第二章 温度", "第一百零一节"},
        {"第三篇 热", "第二章 温度", "附录"},
        {"第三篇 热", "第二章 温度", "第十一节"},
        {"第三篇 热", "第二章 温度", "第九节"},
        {"第三篇 热", "第二章 温度", "第一节 温度计"},
        {"第三篇 热", "第九章 比热", "第一节"},
        {"第三篇 热", "第二十章 热机", "第一节"},
        {"第一篇 力", "第一章", "第一节"},
        {"电学", "第一章", "第一节"},
        {"第二篇 光", "第一章", "第一节"},
        {"第十篇 复习", "第一章", "第一节"},
        {"第三篇 热", "引言", "说明"},
    };
    for (const auto& r : rows)
        exec(QString("Insert into 章节表(篇,章,章节) Values('%1','%2','%3')")
                 .arg(QString::fromUtf8(r.part), QString::fromUtf8(r.chapter), QString::fromUtf8(r.section)));
    // A chapter of the same name under another part keeps its sections there.
    exec("Insert into 章节表(篇,章,章节) Values('第一篇 力','第二章 温度','别处的节')");
    engine->AddTvwc(true, false);
    QStringList parts;
    for (forms::Node* n = tree.Nodes().Item(1); n; n = n->Next())
        parts << n->Text();
    // Other names keep their sorted place (电学 by its code-page bytes sorts after 第).
    EXPECT_EQ(parts, (QStringList{"第一篇 力", "第二篇 光", "第三篇 热", "第十篇 复习", "电学"}));
    forms::Node* heat = tree.Nodes().Item(1)->Next()->Next();
    ASSERT_EQ(heat->Text(), "第三篇 热");
    QStringList chapters;
    forms::Node* temperature = nullptr;
    for (forms::Node* n = heat->Child(); n; n = n->Next()) {
        chapters << n->Text();
        if (n->Text() == "第二章 温度")
            temperature = n;
    }
    EXPECT_EQ(chapters,
              (QStringList{"第二章 温度", "第九章 比热", "第十二章 内能", "第二十章 热机", "引言"}));
    ASSERT_TRUE(temperature);
    tree.Nodes().Remove(temperature->Child());
    engine->TreeViewNo("章节", temperature);
    QStringList sections;
    for (forms::Node* n = temperature->Child(); n; n = n->Next())
        sections << n->Text();
    // Sections come in row order; the numbered ones take the numbered places in numeral order.
    EXPECT_EQ(sections,
              (QStringList{"第一节 温度计", "第二节 熔化", "附录", "第九节", "第十一节", "第一百零一节"}));
}

TEST_F(FillTest, ComboMdbFillsTypesAndAbilities)
{
    exec("Insert into 题型表(题型,第一卷,默认) Values('选择题',1,'理解')");
    exec("Insert into 题型表(题型,第一卷,默认) Values('填空题',0,'识记')");
    exec("Insert into 能力表(能力) Values('识记')");
    controls::FCombo combo;
    forms::ListView target;
    engine->ComboMdb("题型", &combo, &target);
    EXPECT_EQ(listLines(target, 4), (QStringList{"选择题|||是|理解|2", "填空题|||否|识记|2"}));
    EXPECT_EQ(target.ListItems().Item(2)->Tag(), "2");
    EXPECT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.ListIndex(), 0);

    engine->ComboMdb("能力", &combo, &target);
    EXPECT_EQ(listLines(target, 4), QStringList{"识记|||||2"});
    EXPECT_EQ(combo.List(0), "识记");

    exec("Delete * From 能力表");
    engine->ComboMdb("能力", &combo, &target);
    EXPECT_EQ(target.ListItems().Count(), 0);
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.ListIndex(), -1);
}

TEST_F(FillTest, SearchFileListsRowsAndSummarisesRuns)
{
    // 选择 is a prefix of 选择题: it must not take that row's index.
    for (const char* t : {"选择题", "选择", "实验题"})
        types.ListItems().Add(QString::fromUtf8(t));
    struct Case
    {
        QStringList rowTypes;
        QString summary;
    } cases[] = {
        {{}, "共找到0个"},
        {{"选择题", "选择题", "选择题", "填空题", "填空题"}, "共找到3个选择题2个填空题"},
        {{"选择题", "实验题", "选择题"}, "共找到1个选择题1个实验题1个选择题"},
        {{"选择"}, "共找到1个选择"},
    };
    for (const Case& c : cases) {
        exec("Delete * From 文件表");
        for (const QString& t : c.rowTypes)
            exec("Insert into 文件表(章节,题型,能力) Values('长度'," + sql::text(t) + ",'理解')");
        EXPECT_EQ(engine->SearchFile("select * from 文件表", false), c.summary);
        EXPECT_EQ(list.ListItems().Count(), c.rowTypes.size());
    }
    engine->SearchFile("select * from 文件表", true);
    const QString id = rows("select 编号 from 文件表").value(0);
    EXPECT_EQ(listLines(list, 3), QStringList{"选择|理解|" + id + "|2|5"});

    exec("Insert into 文件表(章节,题型,能力) Values('长度','计算题',Null)");
    engine->SearchFile("select * from 文件表 where 题型='计算题'", false);
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(1), "");
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(3), "");
    EXPECT_EQ(list.ListItems().Item(1)->SmallIcon(), 0);

    EXPECT_EQ(engine->SearchFile("select * from 没有的表", false), "共找到0个");
    EXPECT_EQ(list.ListItems().Count(), 0);
}

} // namespace

namespace {

// The engine as the programs reach it, through the class server, on the window's own controls.
class ServerFillTest : public EngineTest
{
};

TEST_F(ServerFillTest, ControlsOfTheProgramAreFilledThroughTheServer)
{
    const QString bank = makeBank("物理");
    auto engine = newEngine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    for (const char* sql : {"Insert into 章节表(篇,章,章节) Values('力学','第一章','机械运动')",
                            "Insert into 章节表(篇,章,章节) Values('力学','第一章','长度')",
                            "Insert into 题型表(题型,第一卷,默认) Values('选择题',1,'理解')",
                            "Insert into 文件表(章节,题型,能力) Values('长度','选择题','理解')"})
        ASSERT_TRUE(engine->TkUpdate(QString::fromUtf8(sql)));
    forms::TreeView tree;
    forms::ListView list, types;
    engine->TreeVObj(&tree);
    engine->ListVObj(&list);
    engine->TxListObj(&types);
    // The window fills a chapter when it is expanded, as the main window does.
    QObject::connect(&tree, &forms::TreeView::Expand, [&](forms::Node* node) {
        if (node->Child() && node->Child()->Text() == "***") {
            tree.Nodes().Remove(node->Child());
            engine->TreeViewNo("章节", node);
        }
    });
    engine->AddTvwc(true, true);
    QStringList texts;
    for (int i = 1; i <= tree.Nodes().Count(); ++i)
        texts << tree.Nodes().Item(i)->Text();
    EXPECT_EQ(texts, (QStringList{"力学", "第一章", "机械运动", "长度"}));

    controls::FCombo combo;
    engine->ComboMdb("题型", &combo, &types);
    EXPECT_EQ(engine->SearchFile("select * from 文件表"), "共找到1个选择题");
    ASSERT_EQ(list.ListItems().Count(), 1);
    EXPECT_EQ(list.ListItems().Item(1)->SubItems(3), "1");
    EXPECT_TRUE(engine->FindFirstTx("选择题"));
}

} // namespace
