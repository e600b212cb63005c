// The sample data the build puts into the program folder.
#include "controls/TestAn.h"
#include "engine/libstate.h"
#include "engine/tests/question_fixture.h"

#include "platform/word/docx.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextFrame>
#include <QTextTable>
#include <QWidget>

using namespace enginetest;

namespace {

// The text of an HTML page, without its markup and line breaks.
QString plain(QString html)
{
    html.remove(QRegularExpression("<[^>]*>"));
    html.remove(QRegularExpression("\\s"));
    return html;
}

class SampleTest : public EngineTest
{
protected:
    int make()
    {
        QProcess p;
        p.start(QStringLiteral(QB_MAKE_SAMPLE),
                {appPath(), QStringLiteral(QB_ENGINE_SOURCE_DIR) + "/engine/sample/初中物理.txt",
                 appPath() + "/MSADOX.dll"});
        if (!p.waitForFinished(120000))
            return -1;
        return p.exitCode();
    }
};

TEST_F(SampleTest, SampleBankHoldsQuestionsThatLoad)
{
    ASSERT_EQ(make(), 0);
    const QString bank = dataPath() + "/初中物理.QBD";
    ASSERT_TRUE(QFile::exists(bank));
    EXPECT_GE(countRows(bank, "文件表"), 40);
    for (const char* table : {"章节表", "套题表", "知识表", "题型表", "能力表"})
        EXPECT_GT(countRows(bank, QString::fromUtf8(table)), 0) << table;

    com::Ptr<clsRegEx> engine(new clsRegEx);
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    engine->strSQL("select 编号,答案2,答案1 is not null from 文件表");
    auto rs = engine->TkRecord();
    ASSERT_TRUE(rs);
    QWidget window;
    TestAnArray boxes{new controls::TestAn(&window)};
    int letters = 0, items = 0;
    for (; !rs->EOF(); rs->MoveNext()) {
        const int id = rs->Fields(0).Value().toInt();
        const QString answer = rs->Fields(1).Value().toString();
        EXPECT_EQ(engine->ReadToFile(id, boxes, nullptr), rs->Fields(2).Value().toBool()) << id;
        EXPECT_FALSE(engine->ReadRefused()) << id;
        letters += !answer.isEmpty() && answer != "@" && !answer.startsWith('@');
        items += answer.startsWith("@") && answer.size() > 1;
    }
    EXPECT_GT(letters, 10);
    EXPECT_GE(items, 2);
    // Pictures and tables survive in the stored documents.
    engine->strSQL("select 内容 from 文件表");
    int pictures = 0, tables = 0;
    for (auto all = engine->TkRecord(); all && !all->EOF(); all->MoveNext()) {
        const QByteArray doc = all->Fields(0).Value().toByteArray();
        word::DocModel model;
        ASSERT_TRUE(word::ReadDocx(doc, model, nullptr));
        bool picture = false;
        for (const int id : model.objects.keys())
            picture = picture || (model.objects[id].mediaPart.startsWith("word/media/") &&
                                  !model.objectImage(id).isNull());
        pictures += picture;
        for (QTextFrame* frame : model.body()->rootFrame()->childFrames())
            tables += qobject_cast<QTextTable*>(frame) != nullptr;
    }
    EXPECT_GE(pictures, 2);
    EXPECT_GE(tables, 2);
    engine->CloseMdbConn();

    EXPECT_EQ(engine->ReadIni("试卷", "试卷名", dataPath() + "/sysFile.ini"), "初中物理试卷");
    EXPECT_NE(engine->ReadIni("自动拖放", "文档分离符", dataPath() + "/sysFile.ini"), "0");
    for (const char* wav : {"对.WAV", "错.WAV"})
        EXPECT_TRUE(fileBytes(dataPath() + "/" + QString::fromUtf8(wav)).startsWith("RIFF")) << wav;
    EXPECT_TRUE(qbcore::IsStoredDocument(fileBytes(dataPath() + "/A4页面.doc")));
}

TEST_F(SampleTest, AnotherWordProcessorReadsTheTablesAndPictures)
{
    if (word::FindSoffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(make(), 0);
    com::Ptr<clsRegEx> engine(new clsRegEx);
    ASSERT_TRUE(engine->OpenMdbConn(dataPath() + "/初中物理.QBD"));
    engine->strSQL("select 内容 from 文件表 where 章节='欧姆定律' and 题型='计算题'");
    auto rs = engine->TkRecord();
    ASSERT_TRUE(rs && !rs->EOF());
    const QString file = dataPath() + "/电路.docx";
    writeFile(file, rs->Fields(0).Value().toByteArray());
    engine->strSQL("select 内容 from 文件表 where 章节='欧姆定律' and 题型='实验题'");
    rs = engine->TkRecord();
    ASSERT_TRUE(rs && !rs->EOF());
    const QString tableFile = dataPath() + "/表格.docx";
    writeFile(tableFile, rs->Fields(0).Value().toByteArray());
    engine->CloseMdbConn();

    QString html, error;
    ASSERT_TRUE(word::ConvertWithSoffice(file, dataPath(), "html", &html, &error)) << error.toStdString();
    const QString pictureHtml = QString::fromUtf8(fileBytes(html));
    EXPECT_TRUE(pictureHtml.contains("<img")) << pictureHtml.left(2000).toStdString();
    EXPECT_TRUE(plain(pictureHtml).contains("电源电压为6V")) << plain(pictureHtml).toStdString();
    ASSERT_TRUE(word::ConvertWithSoffice(tableFile, dataPath(), "html", &html, &error))
        << error.toStdString();
    const QString tableHtml = QString::fromUtf8(fileBytes(html));
    EXPECT_TRUE(tableHtml.contains("<table")) << tableHtml.left(2000).toStdString();
    EXPECT_TRUE(plain(tableHtml).contains("电流I/A")) << plain(tableHtml).toStdString();
}

TEST_F(SampleTest, ExistingBankAndSettingsAreTheUsers)
{
    const QString bank = dataPath() + "/初中物理.QBD", ini = dataPath() + "/sysFile.ini";
    writeFile(bank, "the user's bank");
    writeFile(ini, "[试卷]\r\n试卷名=我的试卷\r\n");
    ASSERT_EQ(make(), 0);
    EXPECT_EQ(fileBytes(bank), "the user's bank");
    EXPECT_EQ(fileBytes(ini), "[试卷]\r\n试卷名=我的试卷\r\n");
}

} // namespace
