// The document list: filling, and sorting on a click on a column header.
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"

#include <QHeaderView>
#include <QTest>

using namespace zytest;

namespace {

class ListTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        lib = makeLibrary("测试", {"A教案|函数", "A教案|空"});
        exec(lib, "insert into 文档章(章,节) values('B新目录',NULL)");
        const struct
        {
            const char *name, *type, *created;
        } docs[] = {{"b讲义", "DOCX", "2012年01月16日"},
                    {"a练习", "TXT", "2011年12月30日"},
                    {"c图片", "PNG", "2012年01月02日"},
                    {"d未知", "CSV", "不详"}};
        for (const auto& d : docs)
            addDocument(lib, "函数", d.name, d.type, "x", d.created);
        // Numbers 12, 7 and 105 in the 编号 column.
        exec(lib, "update 文档表 set 编号=12 where 文档名称='b讲义'");
        exec(lib, "update 文档表 set 编号=7 where 文档名称='a练习'");
        exec(lib, "update 文档表 set 编号=105 where 文档名称='c图片'");
        exec(lib, "update 文档表 set 编号=30 where 文档名称='d未知'");
    }
    QStringList column(frmWgs* w, int c)
    {
        QStringList out;
        for (int i = 1; i <= w->ListView1->ListItems().Count(); ++i) {
            forms::ListItem* item = w->ListView1->ListItems().Item(i);
            out << (c == 0 ? item->Text() : item->SubItems(c));
        }
        return out;
    }
    QStringList cells(frmWgs* w)
    {
        QStringList out;
        for (int i = 1; i <= w->ListView1->ListItems().Count(); ++i) {
            forms::ListItem* item = w->ListView1->ListItems().Item(i);
            QStringList row{item->Text(), item->Tag()};
            for (int c = 1; c <= 4; ++c)
                row << item->SubItems(c);
            out << row.join('|');
        }
        out.sort();
        return out;
    }
    void clickHeader(frmWgs* w, int column)
    {
        QHeaderView* h = w->ListView1->header();
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QString lib;
};

} // namespace

TEST_F(ListTest, ASubFolderListsItsDocumentsAndSelectsTheLast)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    forms::Node* n = findNode(w->TreeView1, "函数");
    w->TreeView1->SelectedItem(n);
    w->TreeView1_NodeClick(n);
    EXPECT_EQ(column(w, 0), QStringList({"a练习", "b讲义", "d未知", "c图片"}));
    EXPECT_EQ(column(w, 4), QStringList({"7", "12", "30", "105"}));
    EXPECT_EQ(w->ListView1->SelectedItem()->Text(), "c图片");
    // A click on a main folder lists its first sub-folder.
    w->ListView1->ListItems().Clear();
    w->TreeView1_NodeClick(findNode(w->TreeView1, "A教案"));
    EXPECT_EQ(w->ListView1->ListItems().Count(), 4);
    forms::Node* empty = findNode(w->TreeView1, "空");
    w->TreeView1_NodeClick(empty);
    EXPECT_EQ(w->ListView1->ListItems().Count(), 0);
    EXPECT_FALSE(w->ListView1->SelectedItem());
    // A main folder without sub-folders shows no list of another folder.
    w->TreeView1_NodeClick(n);
    w->TreeView1_NodeClick(findNode(w->TreeView1, "B新目录"));
    EXPECT_EQ(w->ListView1->ListItems().Count(), 0);
    const QStringList headers{"文档名称", "类型", "建立时间", "上传时间", "编号"};
    const QStringList tags{"STRING", "STRING", "DATE", "DATE", "NUMBER"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(w->ListView1->ColumnHeaders().Item(i)->Text(), headers[i - 1]);
        EXPECT_EQ(w->ListView1->ColumnHeaders().Item(i)->Tag(), tags[i - 1]);
    }
}

TEST_F(ListTest, HeaderClicksSortByValueInTurnAndGiveTheTextsBack)
{
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    forms::Node* n = findNode(w->TreeView1, "函数");
    w->TreeView1->SelectedItem(n);
    w->TreeView1_NodeClick(n);
    w->ListView1->ListItems().Item(2)->Tag("kept");
    const QStringList before = cells(w);
    const struct
    {
        int column;
        QStringList order; // the column's texts top to bottom
    } clicks[] = {
        {4, {"105", "30", "12", "7"}}, // the list starts ascending: the first click turns it
        {4, {"7", "12", "30", "105"}}, // the same header again
        {2, {"2012年01月16日", "2012年01月02日", "2011年12月30日", "不详"}}, // another header flips again
        {2, {"不详", "2011年12月30日", "2012年01月02日", "2012年01月16日"}},
        {0, {"d未知", "c图片", "b讲义", "a练习"}},
        {1, {"CSV", "DOCX", "PNG", "TXT"}},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.column);
        clickHeader(w, c.column);
        EXPECT_EQ(column(w, c.column), c.order);
        EXPECT_EQ(cells(w), before);
    }
}
