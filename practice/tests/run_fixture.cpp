#include "practice/tests/run_fixture.h"

#include "engine/Engine.h"
#include "platform/forms/treeview.h"
#include "platform/word/word.h"
#include "practice/basCONXK.h"
#include "practice/frmMainXK.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>

namespace xktest {

QString XkEngine::InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                             bool BLoExit)
{
    proposed << strText;
    return BoxEngine::InputBoxXP(strLabel, strTitle, strText, BLoExit);
}

void XkEngine::TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr, int16_t mData)
{
    ++tikuOutCalls;
    ForwardingEngine::TikuOut(TIDstr, EIDstr, ZIDstr, mData);
}

QStringList XkEngine::takeShown()
{
    QStringList texts;
    for (const Shown& b : shown)
        texts << b.text;
    shown.clear();
    return texts;
}

void XkWindowTest::SetUp()
{
    PracticeTest::SetUp();
    QFile::remove(dataPath() + "/sysFile.ini");
    basCONXK::EIDstr.clear();
    basCONXK::ZIDstr.clear();
    basCONXK::TIDstr.clear();
    basCONXK::hasEID = basCONXK::hasZID = basCONXK::hasTID = false;
    bank = dataPath() + "/自定学科.QBD";
    ASSERT_TRUE(QFile::copy(appPath() + "/MSADOX.dll", bank));
    QFile(bank).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    auto real = com::CreateObject<_clsRegEx>("QbCore.clsRegEx", &error);
    ASSERT_TRUE(real) << error.toStdString();
    engine = xe = new XkEngine(real);
    Engine() = com::Ptr<_clsRegEx>(engine);
    fillBank(questions());
    openWindow();
}

void XkWindowTest::TearDown()
{
    PracticeTest::TearDown();
    if (auto app = word::Application::Instance())
        app->Quit(word::wdDoNotSaveChanges);
    xe = nullptr;
    w = nullptr;
}

namespace {

// A stored question document: a .docx package as an SQL blob.
QString storedDocument(const QString& folder, const QString& text)
{
    const QString path = folder + "/stored.docx";
    word::Document doc = word::Application::Instance()->Documents().Add({}, false, 0, false);
    doc.Content().Text(text);
    const bool saved = doc.SaveAs(path);
    doc.Close();
    const QByteArray bytes = saved ? qbtest::FileBytes(path) : QByteArray();
    QFile::remove(path);
    return bytes.isEmpty() ? QStringLiteral("NULL") : "X'" + QString::fromLatin1(bytes.toHex()) + "'";
}

} // namespace

void XkWindowTest::fillBank(const QList<Question>& questions)
{
    ASSERT_TRUE(engine->OpenMdbConn(bank));
    const QStringList statements = {
        "insert into 章节表 values ('第一篇 力学', '第一章 运动', '第一节')",
        "insert into 章节表 values ('第一篇 力学', '第一章 运动', '第二节')",
        "insert into 题型表 (题型, 第一卷, 默认) values ('选择题', 1, '识记')",
        "insert into 题型表 (题型, 第一卷, 默认) values ('填空题', 0, '理解')",
        "insert into 能力表 (能力) values ('识记')",
        "insert into 能力表 (能力) values ('理解')",
    };
    for (const QString& s : statements)
        ASSERT_TRUE(engine->TkUpdate(s)) << s.toStdString();
    const QString answerDoc = storedDocument(dataPath(), "答案解析");
    for (int i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        const QString s =
            QString("insert into 文件表 (章节, 题型, 能力, 内容, 答案1, 答案2, 检录) values "
                    "('%1', '%2', '%3', %4, %5, '%6', '第%7题')")
                .arg(QString::fromUtf8(q.chapter), QString::fromUtf8(q.type), QString::fromUtf8(q.ability),
                     storedDocument(dataPath(), QString("第%1题 题干").arg(i + 1)), answerDoc,
                     QString::fromUtf8(q.answer))
                .arg(i + 1);
        ASSERT_TRUE(engine->TkUpdate(s)) << s.toStdString() << engine->LastDbError().toStdString();
    }
}

frmMainXK* XkWindowTest::openWindow()
{
    if (engine->FileMdb().isEmpty()) {
        EXPECT_TRUE(engine->OpenMdbConn(bank));
    }
    w = frmMainXK::instance();
    engine->ComboMdb("能力", w->ComboAdd(1), w->ztList);
    engine->ComboMdb("题型", w->ComboAdd(0), w->TxList);
    w->ShowChapters();
    w->resize(1280, 760);
    QCoreApplication::processEvents();
    return w;
}

void XkWindowTest::listQuestions(const QString& where)
{
    w->ListQuery = "select * from 文件表" + (where.isEmpty() ? QString() : " where " + where);
    engine->SearchFile(w->ListQuery, false);
}

forms::Node* XkWindowTest::leaf(const QString& text)
{
    for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i) {
        forms::Node* n = w->tvwC->Nodes().Item(i);
        if (!n->Expanded() && n->Children() > 0)
            n->Expanded(true);
    }
    for (int i = 1; i <= w->tvwC->Nodes().Count(); ++i)
        if (forms::Node* n = w->tvwC->Nodes().Item(i); n->Text() == text && n->Image() == 2)
            return n;
    return nullptr;
}

forms::Button* XkWindowTest::button(const QString& caption) const
{
    for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i)
        if (forms::Button* b = w->tbToolBar->Buttons().Item(i); b && b->Caption() == caption)
            return b;
    return nullptr;
}

void XkWindowTest::click(const QString& caption)
{
    forms::Button* b = button(caption);
    ASSERT_TRUE(b && b->widget()) << caption.toStdString();
    QTest::mouseClick(b->widget(), Qt::LeftButton);
}

void XkWindowTest::tick(int box, const QString& letters)
{
    ASSERT_LT(box, w->AnswerBoxes.size());
    controls::TestAn* a = w->AnswerBoxes[box];
    for (int i = 0; i < 4; ++i) {
        QAbstractButton* b = a->letterButton(i);
        const bool want = letters.contains(QChar('A' + i));
        if (b->isChecked() != want)
            QTest::mouseClick(b, Qt::LeftButton);
    }
}

void XkWindowTest::submit(int index)
{
    controls::XPButton* b = w->XPButtOK(index);
    ASSERT_TRUE(b) << index;
    QTest::mouseClick(b, Qt::LeftButton);
}

void XkWindowTest::paneClick(bool upper)
{
    word::DocumentPane* pane = w->OLE(1);
    QWidget* vp = pane->view()->viewport();
    const QPoint at =
        vp->mapFrom(pane, QPoint(pane->width() * 3 / 4, upper ? pane->height() / 4 : pane->height() * 3 / 4));
    QTest::mouseMove(vp, at);
    QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
}

void XkWindowTest::check(forms::ListItem* row, bool on)
{
    ASSERT_TRUE(row);
    row->item()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void XkWindowTest::check(forms::Node* node, bool on)
{
    ASSERT_TRUE(node);
    node->item()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

QStringList XkWindowTest::pairs() const
{
    QStringList out;
    for (int i = 0; i <= w->LabAN.UBound(); ++i)
        if (w->LabAN(i) && !w->LabAN(i)->Tag().isEmpty())
            out << w->LabAN(i)->Caption() + "/" + w->LabDa(i)->Caption();
    return out;
}

} // namespace xktest
