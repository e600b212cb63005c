// Rows of a resource library: stored documents and drawing groups.
#include "engine/tests/question_fixture.h"

#include <QDate>
#include <QFile>

using namespace enginetest;

namespace {

class LibraryTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        library = dataPath() + "/物理资源.QBD";
        QFile::remove(library);
        ASSERT_TRUE(runSql(library,
                           QString::fromUtf8(fileBytes(qbtest::SourceDir() + "/engine/schema/library.sql"))));
        engine = com::Ptr<clsRegEx>(new clsRegEx);
        ASSERT_TRUE(engine->OpenMdbConn(library));
    }
    void TearDown() override
    {
        engine = com::Ptr<clsRegEx>();
        EngineTest::TearDown();
    }
    QString file(const QString& name, int size, const QDateTime& changed)
    {
        const QString path = dataPath() + "/" + name;
        writeFile(path, QByteArray(size, 'x'));
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(changed, QFileDevice::FileModificationTime);
        return path;
    }
    QStringList rows(const QString& sql)
    {
        engine->strSQL(sql);
        auto rs = engine->TkRecord();
        QStringList out;
        for (; rs && !rs->EOF(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldsCount(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                cells << (v.typeId() == QMetaType::QByteArray ? QString::number(v.toByteArray().size())
                                                              : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }
    QString library;
    com::Ptr<clsRegEx> engine;
};

TEST_F(LibraryTest, SaveWGStoresSizeDatesAndBytes)
{
    const QString today = QDate::currentDate().toString("yyyy年MM月dd日");
    struct Case
    {
        int size;
        QString kilobytes;
    } cases[] = {{1023, "0"}, {1024, "1"}, {2047, "1"}};
    for (const Case& c : cases) {
        const QString f = file("文档.txt", c.size, QDateTime(QDate(2011, 3, 9), QTime(10, 0)));
        engine->SaveWG("", backslashed(f), "第一节", "文档", "txt");
        EXPECT_EQ(rows("select 节,文档名称,类型,建立时间,大小,上传时间,内容 from 文档表").last(),
                  "第一节|文档|txt|2011年03月09日|" + c.kilobytes + "|" + today + "|" +
                      QString::number(c.size));
    }
    // Replacing keeps the number and rewrites every field.
    const QString id = rows("select 编号 from 文档表").first();
    const QString f = file("新.doc", 4096, QDateTime(QDate(2020, 12, 1), QTime(9, 0)));
    engine->SaveWG(" where 编号=" + id, f, "第二节", "新文档", "doc");
    EXPECT_EQ(rows("select 编号,节,文档名称,类型,建立时间,大小,内容 from 文档表").first(),
              id + "|第二节|新文档|doc|2020年12月01日|4|4096");
    EXPECT_EQ(rows("select count(*) from 文档表"), QStringList{"3"});
}

TEST_F(LibraryTest, MissingFilesAndMissingRowsStoreNothing)
{
    engine->SaveWG("", dataPath() + "/没有.doc", "第一节", "文档", "doc");
    engine->SavePic("", dataPath() + "/没有.doc", "力学图形");
    EXPECT_EQ(rows("select count(*) from 文档表"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from 作图表"), QStringList{"0"});
    const QString f = file("图.docx", 100, QDateTime::currentDateTime());
    engine->SaveWG(" where 编号=99", f, "第一节", "文档", "doc");
    EXPECT_EQ(rows("select count(*) from 文档表"), QStringList{"0"});
}

TEST_F(LibraryTest, SavePicAddsOrReplacesAGroup)
{
    const QString a = file("图一.docx", 300, QDateTime::currentDateTime());
    const QString b = file("图二.docx", 500, QDateTime::currentDateTime());
    engine->SavePic("", a, "力学图形");
    engine->SavePic("", a, "力学图形");
    EXPECT_EQ(rows("select 类别,内容 from 作图表"), (QStringList{"力学图形|300", "力学图形|300"}));
    engine->SavePic(" where 类别 ='力学图形'", b, "电学公式");
    EXPECT_EQ(rows("select 类别,内容 from 作图表"), (QStringList{"电学公式|500", "力学图形|300"}));
}

} // namespace
