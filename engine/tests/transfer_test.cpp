// Copying questions and their category rows between banks.
#include "controls/upProBar.h"
#include "engine/tests/question_fixture.h"
#include "platform/forms/script.h"

using namespace enginetest;

namespace {

// Every row of a table of a closed bank, fields joined by "|", without 编号 and the columns
// a copy does not carry.
QStringList tableRows(const QString& file, const QString& table, const QString& fields)
{
    ado::Connection c;
    if (!c.Open(file, ado::adModeShareDenyNone))
        return {"<cannot open>"};
    bool ok = false;
    ado::Recordset rs = c.Execute("select " + fields + " from " + table, nullptr, &ok);
    QStringList out;
    for (; ok && !rs.EOF(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldsCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            cells << (ado::IsNull(v)                        ? QStringLiteral("<null>")
                      : v.typeId() == QMetaType::QByteArray ? QString::number(qHash(v.toByteArray()))
                                                            : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

const QString kQuestionFields = "章节,题型,能力,内容,答案1,答案2,套题,知识,检录,TypeBlo";

class TransferTest : public OpenBankTest
{
protected:
    void SetUp() override
    {
        OpenBankTest::SetUp();
        engine->VaBarObj(&bar);
        other = makeBank("化学");
        const QByteArray doc = makeDocx({"第一题"}), answer = makeDocx({"第一题的答案"});
        addRow(other, "章节表", {{"篇", "物质"}, {"章", "第一章"}, {"章节", "空气"}});
        addRow(other, "章节表", {{"篇", "另一篇"}, {"章", "第九章"}, {"章节", "空气"}});
        addRow(other, "章节表", {{"篇", "物质"}, {"章", "第一章"}, {"章节", "O'Neil"}});
        addRow(other, "题型表", {{"题型", "选择题"}, {"第一卷", 1}, {"默认", "识记"}});
        addRow(other, "能力表", {{"能力", "识记"}});
        addRow(other, "套题表", {{"模块", "模块一"}, {"套题", "第一套"}});
        addRow(other, "知识表", {{"章节", "第一章"}, {"知识", "氧气"}});
        addRow(other, "文件表",
               {{"章节", "空气"},
                {"题型", "选择题"},
                {"能力", "识记"},
                {"内容", doc},
                {"答案1", answer},
                {"答案2", "A"},
                {"套题", "第一套"},
                {"知识", "氧气"},
                {"检录", "空气成分"},
                {"TypeBlo", 1},
                {"mDATA", "2020-01-01"},
                {"WrongTime", 3}});
        addRow(other, "文件表", {{"章节", QVariant()}, {"题型", "选择题"}, {"能力", "识记"}, {"内容", doc}});
        addRow(other, "文件表",
               {{"章节", "O'Neil"},
                {"题型", "选择题"},
                {"能力", "识记"},
                {"内容", doc},
                {"套题", QVariant()},
                {"知识", QVariant()}});
    }
    controls::upProBar bar;
    QString other;
};

TEST_F(TransferTest, ImportCopiesQuestionsAndMissingCategoriesAndReportsSkips)
{
    exec("Insert into 能力表(能力) Values('识记')");
    forms::script::QueueOk();
    engine->INputQBD(backslashed(other), true, QString());
    engine->CloseMdbConn();
    EXPECT_EQ(tableRows(bank, "文件表", kQuestionFields + ",mDATA,WrongTime"),
              (QStringList{tableRows(other, "文件表", kQuestionFields + ",Null,Null").value(0),
                           tableRows(other, "文件表", kQuestionFields + ",Null,Null").value(2)}));
    EXPECT_EQ(tableRows(bank, "章节表", "篇,章,章节"),
              (QStringList{"物质|第一章|空气", "物质|第一章|O'Neil"}));
    EXPECT_EQ(tableRows(bank, "题型表", "题型,typeof(第一卷)||第一卷,默认"),
              QStringList{"选择题|integer1|识记"});
    EXPECT_EQ(tableRows(bank, "能力表", "能力"), QStringList{"识记"});
    EXPECT_EQ(tableRows(bank, "套题表", "模块,套题"), QStringList{"模块一|第一套"});
    EXPECT_EQ(tableRows(bank, "知识表", "章节,知识"), QStringList{"第一章|氧气"});
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.Value(), 4);
    const auto shown = forms::script::Last();
    EXPECT_TRUE(shown.prompt.contains("已复制2道试题")) << shown.prompt.toStdString();
    EXPECT_TRUE(shown.prompt.contains("1道")) << shown.prompt.toStdString();
}

TEST_F(TransferTest, ExportByQueryCopiesExactlyAndCompactsTheTarget)
{
    engine->CloseMdbConn();
    const QByteArray doc = makeDocx({"导出的题"});
    for (int i = 1; i <= 4; ++i)
        addRow(bank, "文件表",
               {{"章节", "电流"},
                {"题型", "计算题"},
                {"能力", "应用"},
                {"内容", doc},
                {"答案2", QString::number(i)},
                {"检录", QString("第%1题").arg(i)}});
    addRow(bank, "章节表", {{"篇", "电学"}, {"章", "第四章"}, {"章节", "电流"}});
    addRow(bank, "题型表", {{"题型", "计算题"}, {"第一卷", 0}, {"默认", "应用"}});
    addRow(bank, "能力表", {{"能力", "应用"}});
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    const QString target = makeBank("导出");
    forms::script::QueueOk();
    engine->INputQBD(target, false, "select * from 文件表 where 编号>=2 and 编号<=3");
    engine->CloseMdbConn();
    EXPECT_EQ(tableRows(target, "文件表", "答案2,检录"), (QStringList{"2|第2题", "3|第3题"}));
    EXPECT_EQ(tableRows(target, "文件表", kQuestionFields),
              tableRows(bank, "文件表 where 编号 in (2,3)", kQuestionFields));
    EXPECT_EQ(tableRows(target, "章节表", "篇,章,章节"), QStringList{"电学|第四章|电流"});
    EXPECT_EQ(tableRows(target, "题型表", "题型,typeof(第一卷)||第一卷,默认"),
              QStringList{"计算题|integer0|应用"});
    EXPECT_FALSE(QFile::exists(dataPath() + "/Temp导出.QBD"));

    // An empty query still leaves a compacted, openable target.
    const QString empty = makeBank("空的");
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    forms::script::QueueOk();
    engine->INputQBD(empty, false, "select * from 文件表 where 编号<0");
    EXPECT_EQ(countRows(empty, "文件表"), 0);
}

TEST_F(TransferTest, TheOpenBankItselfCannotBeTheOtherBank)
{
    engine->INputQBD(bank, true, QString());
    EXPECT_EQ(rows("select count(*) from 文件表"), QStringList{"0"});
    EXPECT_FALSE(bar.Visible());
    engine->INputQBD(dataPath() + "/没有.QBD", true, QString());
    EXPECT_EQ(rows("select count(*) from 文件表"), QStringList{"0"});
}

} // namespace
