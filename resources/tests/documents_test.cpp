// The document commands, driven through the window's menus, list and dialogs.
#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/frmWgs.h"
#include "resources/tests/resources_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace zytest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray docxBytes(const QString& text)
{
    auto app = word::Application::Instance();
    word::Document d = app->Documents().Add({}, false, 0, false);
    d.Content().Text(text);
    const QString path =
        QDir::temp().filePath(QString("qbzy-%1.docx").arg(QCoreApplication::applicationPid()));
    d.SaveAs(path);
    d.Close();
    const QByteArray bytes = readAll(path);
    QFile::remove(path);
    return bytes;
}

QByteArray pngBytes()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

class DocumentsTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        lib = makeLibrary("测试", {"A教案|函数", "A教案|数列", "B图片|实验"});
    }
    void command(frmWgs* w, forms::MenuArray* m, const QString& caption)
    {
        for (int i : m->Indexes())
            if (m->Item(i)->Caption() == caption)
                m->Item(i)->action()->trigger();
    }
    forms::ListItem* row(frmWgs* w, const QString& text)
    {
        for (int i = 1; i <= w->ListView1->ListItems().Count(); ++i)
            if (w->ListView1->ListItems().Item(i)->Text() == text)
                return w->ListView1->ListItems().Item(i);
        return nullptr;
    }
    // Clicks the row as the teacher does.
    void click(frmWgs* w, forms::ListItem* item)
    {
        const QRect r = w->ListView1->visualItemRect(item->item());
        QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    void list(frmWgs* w, const QString& main, const QString& sub)
    {
        forms::Node* n = findNode(w->TreeView1, sub, main);
        w->TreeView1->SelectedItem(n);
        w->TreeView1_NodeClick(n);
    }
    QString lib;
};

} // namespace

TEST_F(DocumentsTest, UploadSplitsAtTheLastDotAndASaveIsReportedOnce)
{
    const QString picked = appPath() + "/in/plan.v2.docx";
    ASSERT_TRUE(writeBytes(picked, docxBytes("教学计划")));
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    forms::script::QueueFile(picked);
    command(w, w->munFileG, "上传到数据库");
    EXPECT_EQ(w->FTextBox1->Text(), "plan.v2");
    EXPECT_EQ(w->FTextBox2->Text(), "DOCX");
    EXPECT_EQ(w->CurDocNo, 0);
    // A main folder is no place for a document.
    w->TreeView1->SelectedItem(findNode(w->TreeView1, "A教案"));
    command(w, w->munFileG, "保存到数据库");
    EXPECT_EQ(engine->lastText(), "没有选择具体的某一文档次目录,不能进行保存！");
    list(w, "A教案", "数列");
    command(w, w->munFileG, "保存到数据库");
    EXPECT_EQ(engine->lastText(), "《plan.v2》已保存到《数列》！");
    ASSERT_EQ(w->ListView1->ListItems().Count(), 1);
    EXPECT_EQ(w->ListView1->ListItems().Item(1)->SubItems(1), "DOCX");
    EXPECT_EQ(rows(lib, "select 文档名称||'|'||类型||'|'||节||'|'||length(内容) from 文档表"),
              QStringList{"plan.v2|DOCX|数列|" + QString::number(QFileInfo(picked).size())});
    // The pick is used up: a second save stores nothing.
    EXPECT_TRUE(w->FTextBox1->Text().isEmpty());
    command(w, w->munFileG, "保存到数据库");
    EXPECT_EQ(engine->lastText(), "没有进行上传的文档文件,不能进行保存！");
    EXPECT_EQ(rows(lib, "select count(*) from 文档表"), QStringList{"1"});
    // A cancelled pick leaves nothing to save either.
    forms::script::QueueCancel("file");
    command(w, w->munFileG, "上传到数据库");
    EXPECT_TRUE(w->CurDocPath.isEmpty());
}

TEST_F(DocumentsTest, AClickPreviewsWordDocumentsAndPicturesAndNamesTheRest)
{
    addDocument(lib, "实验", "教案", "DOCX", docxBytes("第一节 声音"));
    addDocument(lib, "实验", "杠杆", "PNG", pngBytes());
    addDocument(lib, "实验", "数据", "CSV", "1,2\n");
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "B图片", "实验");
    ASSERT_EQ(w->ListView1->ListItems().Count(), 3);

    click(w, row(w, "教案"));
    EXPECT_EQ(w->FTextBox1->Text(), "教案");
    EXPECT_EQ(w->CurDocPath, tempDir() + "教案.DOCX");
    EXPECT_TRUE(w->OLE1->isVisibleTo(w));
    EXPECT_FALSE(w->OLE1->object().IsNull());
    EXPECT_TRUE(w->OLE1->object().Content().Text().contains("第一节 声音"));

    click(w, row(w, "杠杆"));
    EXPECT_TRUE(w->PicView->isVisibleTo(w));
    EXPECT_FALSE(w->OLE1->isVisibleTo(w));
    EXPECT_FALSE(w->PicView->pixmap().isNull());
    EXPECT_EQ(readAll(tempDir() + "杠杆.PNG"), pngBytes());

    click(w, row(w, "数据"));
    EXPECT_TRUE(w->NoteView->isVisibleTo(w));
    EXPECT_TRUE(w->NoteView->text().contains("数据.CSV"));
    EXPECT_EQ(readAll(tempDir() + "数据.CSV"), "1,2\n");
}

TEST_F(DocumentsTest, StoredNamesWriteNothingOutsideTheChosenFolder)
{
    addDocument(lib, "函数", "../../x", "TXT", "first");
    addDocument(lib, "函数", "/etc/passwd", "", "second");
    addDocument(lib, "函数", "..", "TXT", "third");
    const QString out = appPath() + "/out/sub";
    QDir().mkpath(out);
    const QFileInfo passwd("/etc/passwd");
    const QDateTime passwdTime = passwd.lastModified();
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "A教案", "函数");
    const struct
    {
        const char *name, *file; // file: "" when nothing may be written
    } cases[] = {{"../../x", "x.TXT"}, {"/etc/passwd", "passwd"}, {"..", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ListItem* item = row(w, c.name);
        ASSERT_TRUE(item);
        click(w, item);
        w->ListView1->SelectedItem(item);
        forms::script::QueueFolder(out);
        command(w, w->munFileG, "下载到文件夹");
        if (*c.file) {
            EXPECT_TRUE(QFile::exists(out + "/" + c.file));
            EXPECT_TRUE(QFile::exists(tempDir() + c.file));
        } else {
            EXPECT_TRUE(engine->lastText().contains("不能用作文件名"));
        }
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"passwd", "x.TXT"}));
    EXPECT_EQ(QDir(appPath() + "/out").entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(appPath() + "/x.TXT"));
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files), QStringList({"passwd", "x.TXT"}));
    EXPECT_EQ(QFileInfo("/etc/passwd").lastModified(), passwdTime);
}

TEST_F(DocumentsTest, DownloadStopsOnCancelAndAsksBeforeReplacing)
{
    addDocument(lib, "函数", "讲义", "TXT", "stored");
    const QString out = appPath() + "/out";
    ASSERT_TRUE(writeBytes(out + "/讲义.TXT", "mine"));
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "A教案", "函数");
    ASSERT_TRUE(w->ListView1->SelectedItem());
    forms::script::QueueCancel("folder");
    command(w, w->munFileG, "下载到文件夹");
    EXPECT_EQ(QDir(appPath()).entryList(QDir::Files).filter("讲义"), QStringList());
    EXPECT_TRUE(engine->shown.isEmpty());
    forms::script::QueueFolder(out);
    engine->answers = {false};
    command(w, w->munFileG, "下载到文件夹");
    EXPECT_EQ(engine->lastText(), "文件夹中已经有《讲义.TXT》，要替换它吗？");
    EXPECT_EQ(readAll(out + "/讲义.TXT"), "mine");
    forms::script::QueueFolder(out);
    engine->answers = {true};
    command(w, w->munFileG, "下载到文件夹");
    EXPECT_EQ(readAll(out + "/讲义.TXT"), "stored");
    // A link standing at the name is replaced, never written through.
    const QString elsewhere = appPath() + "/elsewhere.txt";
    ASSERT_TRUE(writeBytes(elsewhere, "keep"));
    QFile::remove(out + "/讲义.TXT");
    ASSERT_TRUE(QFile::link(elsewhere, out + "/讲义.TXT"));
    forms::script::QueueFolder(out);
    engine->answers = {true};
    command(w, w->munFileG, "下载到文件夹");
    EXPECT_EQ(readAll(elsewhere), "keep");
    EXPECT_FALSE(QFileInfo(out + "/讲义.TXT").isSymLink());
    EXPECT_EQ(readAll(out + "/讲义.TXT"), "stored");
}

TEST_F(DocumentsTest, OpeningRefusesProgramsAndHandsDocumentsToTheDesktop)
{
    addDocument(lib, "函数", "安装", "SH", "echo hi\n");
    addDocument(lib, "函数", "说明", "TXT", "#!/bin/sh\nrm -rf ~\n");
    addDocument(lib, "函数", "讲义", "DOCX", docxBytes("讲义"));
    qbtest::StubPrograms stubs;
    ASSERT_TRUE(stubs.add("xdg-open"));
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "A教案", "函数");
    for (const char* name : {"安装", "说明"}) {
        w->ListView1->SelectedItem(row(w, name));
        command(w, w->munFileG, "下载打开文件");
        EXPECT_TRUE(engine->lastText().contains("属于程序或脚本")) << engine->lastText().toStdString();
    }
    EXPECT_TRUE(engine->lastText().contains("类型是TXT"));
    // The double click is the same command.
    forms::ListItem* doc = row(w, "讲义");
    w->ListView1->SelectedItem(doc);
    const QRect r = w->ListView1->visualItemRect(doc->item());
    QTest::mouseDClick(w->ListView1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::qWait(300);
    const auto runs = stubs.runs("xdg-open");
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], QStringList{tempDir() + "讲义.DOCX"});
}

TEST_F(DocumentsTest, DeleteAsksAndRemovesTheRow)
{
    addDocument(lib, "函数", "讲义", "TXT", "x");
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "A教案", "函数");
    engine->answers = {false};
    command(w, w->munFileG, "从数据库删除");
    EXPECT_EQ(engine->lastText(), "确实要删除《函数--讲义》吗？");
    EXPECT_EQ(w->ListView1->ListItems().Count(), 1);
    engine->answers = {true};
    command(w, w->munFileG, "从数据库删除");
    EXPECT_EQ(w->ListView1->ListItems().Count(), 0);
    EXPECT_EQ(rows(lib, "select count(*) from 文档表"), QStringList{"0"});
}

TEST_F(DocumentsTest, BackupWaitsForTheArchiverAndReportsItsResult)
{
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"sleep 0.5; printf 7z > \"$4\"", "已备份到《测试资源.7z》！"},
        {"exit 2", "备份《测试资源.7z》失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QFile::remove(appPath() + "/测试资源.7z");
        qbtest::StubPrograms stubs;
        ASSERT_TRUE(stubs.add("7z", 0, c.script));
        newEngine();
        com::Ptr<_clsRegEx> keep = Engine();
        BoxEngine* boxes = engine;
        frmWgs* w = openManager("测试");
        ASSERT_TRUE(w);
        boxes->answers = {true};
        forms::script::Reset();
        command(w, w->munWenG, "备份");
        // Said once the archiver has ended, before the window closes.
        QStringList said;
        for (const auto& shown : forms::script::History())
            said << shown.prompt + shown.text;
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(c.message)) << said[0].toStdString();
        // The log separates runs by "--", which the archiver's arguments hold too: one run.
        const auto runs = stubs.runs("7z");
        ASSERT_EQ(runs.size(), 2);
        EXPECT_EQ(runs[0].mid(0, 2), QStringList({"a", "-t7z"}));
        EXPECT_EQ(runs[1], QStringList{"测试资源.QBD"});
        EXPECT_FALSE(frmWgs::loaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocumentsTest, WithoutAnArchiverTheWindowStaysOpen)
{
    qbtest::StubPrograms stubs; // a PATH without 7z
    qputenv("PATH", stubs.folder().toLocal8Bit());
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    engine->answers = {true};
    command(w, w->munWenG, "备份");
    EXPECT_EQ(frmWgs::loaded(), w);
    bool named = false;
    for (const auto& shown : forms::script::History())
        named = named || shown.prompt.contains("系统未安装7z！") || shown.text.contains("系统未安装7z！");
    EXPECT_TRUE(named);
}

TEST_F(DocumentsTest, CompactionKeepsTheLibraryInItsPlace)
{
    addDocument(lib, "函数", "讲义", "TXT", "x");
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    engine->answers = {true};
    command(w, w->munWenG, "压缩");
    EXPECT_FALSE(frmWgs::loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows(lib, "select 文档名称 from 文档表"), QStringList{"讲义"});
}

TEST_F(DocumentsTest, SavingAClickedDocumentUnderAnotherSubFolderMovesIt)
{
    addDocument(lib, "函数", "讲义", "TXT", "old");
    frmWgs* w = openManager("测试");
    ASSERT_TRUE(w);
    list(w, "A教案", "函数");
    click(w, row(w, "讲义"));
    ASSERT_NE(w->CurDocNo, 0);
    // The temporary copy is what is stored again, edits included.
    ASSERT_TRUE(writeBytes(w->CurDocPath, "edited"));
    list(w, "A教案", "数列");
    command(w, w->munFileG, "保存到数据库");
    EXPECT_EQ(engine->lastText(), "《讲义》已保存到《数列》！");
    EXPECT_EQ(rows(lib, "select 节||'|'||length(内容) from 文档表"), QStringList{"数列|6"});
    ASSERT_EQ(w->ListView1->ListItems().Count(), 1);
    // A row that is gone is not written again.
    w->CurDocNo = 999;
    command(w, w->munFileG, "保存到数据库");
    EXPECT_TRUE(engine->lastText().contains("没有保存")) << engine->lastText().toStdString();
}
