#include "manager/tests/import_fixture.h"

#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/forms/script.h"
#include "platform/word/view.h"

#include "platform/word/docx.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace mgrtest {

namespace {

void type(word::Selection& s, const QString& text)
{
    s.TypeText(text);
}

void picture(word::Selection& s)
{
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(5, 55, 115, 5);
    p.end();
    const QString saved = QApplication::clipboard()->text();
    QApplication::clipboard()->setImage(img);
    s.Paste();
    QApplication::clipboard()->setText(saved);
}

} // namespace

QStringList Paragraphs(const word::Document& d)
{
    QStringList out;
    for (const word::Paragraph& p : d.Paragraphs().all()) {
        QString t = p.Range().Text();
        while (t.endsWith('\r') || t.endsWith(QChar(7)))
            t.chop(1);
        out << t;
    }
    return out;
}

// What LibreOffice prints of a document, as text; empty with a failure when it cannot.
QString PrintedText(const QString& docx)
{
    QTemporaryDir out;
    QString pdf, error;
    if (!word::ConvertWithSoffice(docx, out.path(), "pdf", &pdf, &error, 120000)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {pdf, "-"});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "pdftotext did not finish";
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool WriteImportPaper(const QString& path, bool throughLibreOffice)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Activate();
    word::Selection s = app->Selection();
    type(s, "2023—2024学年度高二物理期末考试试题\r");
    type(s, "（考试时间：90分钟  满分：100分）\r");
    type(s, "姓名：________  班级：________  学号：________\r");
    type(s, "一、选择题（每小题3分，共9分）\r");
    type(s, "1．（3分）下列物理量中属于矢量的是（　　）\r");
    type(s, "A．路程　　B．位移　　C．时间　　D．质量\r");
    type(s, "2．如图所示，物体运动的图像表示（　　）\r");
    picture(s);
    type(s, "\rA．匀速运动　　B．静止　　C．匀加速运动　　D．匀减速运动\r");
    type(s, "3．关于加速度，下列说法正确的是（　　）\r");
    type(s, "A．加速度就是速度的增加　　B．加速度表示速度变化的快慢\rC．加速度越大速度越大　　D．加速度为零速"
            "度为零\r");
    type(s, "二、填空题（每空2分，共4分）\r");
    type(s, "4．物体做自由落体运动，第1s内下落的高度是______m。\r");
    type(s, "5．某同学推导出公式 ");
    doc.Fields().Add(s.Range(), word::wdFieldEmpty, "EQ \\F(1,2)", false);
    s.EndKey(word::wdStory);
    type(s, "at²，请说明它的物理意义。\r");
    type(s, "三、阅读题（每小题3分，共6分）\r");
    type(s, "阅读下面的材料，回答6～7题。\r");
    type(s, "材料：伽利略让铜球从斜面上滚下，测量铜球运动的距离和时间。\r");
    type(s, "6．伽利略研究的是（　　）\r");
    type(s, "A．自由落体　　B．斜面运动\r");
    type(s, "7．这个实验说明（　　）\r");
    type(s, "A．力是维持运动的原因　　B．运动不需要力来维持\r");
    type(s, "参考答案\r");
    type(s, "1．B\r2．A\r3．B\r4．5\r");
    type(s, "5．解：由匀变速运动位移公式可知，它表示初速度为零时物体的位移与时间的关系。\r");
    picture(s);
    type(s, "\r");
    // The composite's answers as an answer sheet table.
    word::Table t = doc.Tables().Add(s.Range(), 2, 3);
    const char* cells[2][3] = {{"题号", "6", "7"}, {"答案", "b", "Ｂ"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            t.Cell(r, c).Range().InsertBefore(QString::fromUtf8(cells[r - 1][c - 1]));
    const QString ours = throughLibreOffice ? path + ".ours.docx" : path;
    bool ok = doc.SaveAs(ours);
    doc.Close();
    if (!ok || !throughLibreOffice)
        return false;
    if (word::FindSoffice().isEmpty()) {
        QFile::remove(path);
        return QFile::rename(ours, path) && false;
    }
    QTemporaryDir out;
    QString converted, error;
    // Into another .docx, so that the file holds LibreOffice's own XML.
    if (!word::ConvertWithSoffice(ours, out.path(), "docx:MS Word 2007 XML", &converted, &error, 60000)) {
        QFile::remove(path);
        QFile::rename(ours, path);
        return false;
    }
    QFile::remove(path);
    ok = QFile::copy(converted, path);
    QFile::remove(ours);
    return ok;
}

void ImportTestBase::SetUp()
{
    ManagerTest::SetUp();
    // A temporary folder of the test's own: work copies are counted there.
    savedTmp_ = qgetenv("TMPDIR");
    const QString tmp = appPath() + "/tmp";
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    fillSampleBank();
    Engine()->Writereg("试卷", "答案标志", "参考答案", basCON::IniPath);
    Engine()->Writereg("自动拖放", "文档分离符", "．.、", basCON::IniPath);
    w = openMainWindow();
    ASSERT_TRUE(w);
    w->RefillTypes();
    forms::script::Reset();
}

void ImportTestBase::TearDown()
{
    if (w)
        w->CloseImport();
    ManagerTest::TearDown();
    if (savedTmp_.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp_);
}

QString ImportTestBase::lastShown() const
{
    return engine->shown.isEmpty() ? QString() : engine->shown.last().text;
}

QString ImportTestBase::write(const QString& name, const QString& text)
{
    auto app = word::Application::Instance();
    word::Document doc = app->Documents().Add({}, false, 0, false);
    doc.Content().Text(text);
    const QString path = dataPath() + "/" + name;
    EXPECT_TRUE(doc.SaveAs(path));
    doc.Close();
    return path;
}

QString ImportTestBase::paneText(int k) const
{
    return w->OLE(k)->OLEType() == word::DocumentPane::OLENone ? QString()
                                                               : w->OLE(k)->object().Content().Text();
}

void ImportTestBase::click(const QString& caption)
{
    ClickToolbarButton(w, caption);
}

void ImportTestBase::chooseSection(const QString& chapter, const QString& section)
{
    forms::Node* c = FindNode(w->tvwC, chapter);
    ASSERT_TRUE(c);
    c->Expanded(true);
    forms::Node* leaf = FindNode(w->tvwC, section, c);
    ASSERT_TRUE(leaf);
    leaf->Selected(true);
    w->tvwC_NodeClick(leaf);
}

} // namespace mgrtest
