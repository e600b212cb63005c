// Saving the question of a window's two panes, answer panel and status bar into the bank.
#include "controls/TestAn.h"
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "platform/ado/sql.h"
#include "platform/forms/listview.h"
#include "platform/forms/statusbar.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QFile>
#include <QRegularExpression>

namespace {

word::DocumentPane* documentPane(QObject* o)
{
    return qobject_cast<word::DocumentPane*>(o);
}

constexpr int kListNum = 90; // wdFieldListNum
const QString kRefused = QStringLiteral(",因此不能保存！");
// The shortest piece of a search key that tells one question from others.
constexpr int kShortestPiece = 5;

int listNumFields(const word::Document& doc)
{
    int n = 0;
    for (const word::Field& f : doc.Fields().all())
        if (f.Type() == kListNum)
            ++n;
    return n;
}

// The search key without a leading question number ("12.", "（3）", "1.2、", a LISTNUM result):
// imported questions begin with one, typed questions need not, and their first words are text.
QString withoutQuestionNumber(const QString& key)
{
    static const QRegularExpression number(
        QStringLiteral("^[(（]?[0-9０-９]+([.．][0-9０-９]+)*[.．、,，)）:：]"));
    const QRegularExpressionMatch m = number.match(key);
    return m.hasMatch() ? key.mid(m.capturedLength()) : key;
}

QByteArray readFile(const QString& path)
{
    QFile f(win::FixPath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString clsRegEx::SaveToMdb(TestAnArray& m_TestAObj, QObject* OLE1, QObject* OLE2,
                            forms::StatusBar* msbsataBar, bool FirstTx, int32_t TestNo)
{
    if (!msbsataBar)
        return "没有状态栏" + kRefused;
    forms::StatusPanels& panels = msbsataBar->Panels();
    forms::Panel *chapterPanel = panels.Item(1), *typePanel = panels.Item(3), *setPanel = panels.Item(4),
                 *pointPanel = panels.Item(5);
    if (!chapterPanel || !typePanel || !setPanel || !pointPanel)
        return "状态栏缺少栏目" + kRefused;
    const QString chapter = vb::Mid(chapterPanel->Text(), 6);
    if (chapter.isEmpty())
        return "没有选择章节" + kRefused;
    if (conn().State() != ado::adStateOpen || qbcore::TempDoc1().isEmpty())
        return "题库没有打开" + kRefused;

    // The question document, saved where the row takes it from.
    auto* pane1 = documentPane(OLE1);
    if (!pane1 || pane1->OLEType() == word::DocumentPane::OLENone)
        return "试题内容为空" + kRefused;
    pane1->Close();
    word::Document question = pane1->object();
    if (!question.SaveAs(qbcore::TempDoc1()))
        return "试题文档不能保存" + kRefused;
    QString questionLetters, sample;
    for (const word::Paragraph& p : question.Paragraphs().all()) {
        QString t = vb::Trim(p.Range().Text());
        questionLetters += FindABCD(t);
        if (sample.size() < 40)
            sample += vb::Trim(t);
    }
    // The stored question must load again: the same rule as loading.
    if (!qbcore::IsStoredDocument(readFile(qbcore::TempDoc1())))
        return "试题文档无效" + kRefused;

    QString key;
    for (const QChar c : sample) {
        if (key.size() >= 30)
            break;
        const char16_t u = c.unicode();
        if (u != 1 && u != 13 && u != 32 && u != 35 && u != 38 && u != 95)
            key += c;
    }
    key = withoutQuestionNumber(key);

    // A new question is added through a set that holds no rows: the bank's questions and their
    // documents are not all read for one save.
    ado::Recordset rs;
    const QString statement = "select * from 文件表 Where 编号=" + sql::number(static_cast<qint64>(TestNo));
    if (!rs.Open(statement, conn(), ado::adOpenKeyset, ado::adLockPessimistic))
        return "题库不能打开" + kRefused;
    if (TestNo != 0 && rs.EOF())
        return "题库中没有这道试题" + kRefused;

    if (TestNo == 0) {
        // Keys stored before dropped the first two characters: a piece from the third character
        // on is inside those and inside keys stored now.
        const QString part = vb::Mid(key, 3, key.size() / 2);
        // A short piece stands inside nearly every question: a short text is compared whole,
        // an empty one with nothing.
        const QString tail = vb::Mid(key, 3);
        const QString criterion = part.size() >= kShortestPiece ? "检录 Like " + sql::containing(part)
                                  : tail.isEmpty()
                                      ? "检录=" + sql::text(key)
                                      : "检录 in (" + sql::text(key) + "," + sql::text(tail) + ")";
        if (ListVObj_ && !key.isEmpty()) {
            forms::ListViewItems& items = ListVObj_->ListItems();
            items.Clear();
            ado::Recordset similar;
            if (similar.Open("select 题型,能力,编号 from 文件表 Where " + criterion, conn(),
                             ado::adOpenForwardOnly, ado::adLockReadOnly)) {
                for (; !similar.EOF(); similar.MoveNext()) {
                    if (forms::ListItem* item = items.Add(similar.Fields(0).Value().toString())) {
                        item->SubItems(1, similar.Fields(1).Value().toString());
                        item->SubItems(2, similar.Fields(2).Value().toString());
                    }
                }
            }
            if (items.Count() > 0 &&
                !msGBoxXP(QStringLiteral("选择《确实》将进行保存，选择《退出》可以查看判断再进行保存！"), 4,
                          true, QStringLiteral("查询到相似或相同试题在列表框当中！")))
                return QStringLiteral("QBD");
        }
        if (!rs.AddNew())
            return "题库不能添加试题" + kRefused;
        rs.Fields("TypeBlo").setValue(1);
    }

    const QString setText = setPanel->Text(), pointText = pointPanel->Text();
    rs.Fields("套题").setValue(vb::Left(setText, 4) == QStringLiteral("套题名是") ? vb::Mid(setText, 6)
                                                                                  : QString());
    rs.Fields("知识").setValue(vb::Left(pointText, 4) == QStringLiteral("知识点是") ? vb::Mid(pointText, 6)
                                                                                    : QString());
    rs.Fields("检录").setValue(key);
    rs.Fields("章节").setValue(chapter);

    // The answer document, when the answer pane holds one.
    QString answerSample;
    int answerMarks = 0;
    bool haveAnswer = false;
    auto* pane2 = documentPane(OLE2);
    if (pane2 && pane2->OLEType() != word::DocumentPane::OLENone) {
        word::Document answer = pane2->object();
        answer.Activate();
        if (!answer.SaveAs(qbcore::TempDoc2()))
            return "答案文档不能保存" + kRefused;
        haveAnswer = true;
        const word::Paragraphs ps = answer.Paragraphs();
        for (int i = 1; i <= ps.Count(); ++i) {
            for (const QChar c : vb::Left(ps.Item(i).Range().Text(), 20)) {
                if (answerSample.size() >= 10)
                    break;
                const char16_t u = c.unicode();
                if (u != 1 && u != 13 && u != 21 && u != 32 && u != 35 && u != 38 && u != 95 &&
                    !(u >= 65 && u <= 68))
                    answerSample += c;
            }
        }
        answerMarks = listNumFields(answer);
    }
    question.Activate();
    const int questionMarks = listNumFields(question);

    auto storeAnswerDoc = [&](bool store) {
        ado::Field doc = rs.Fields("答案1");
        if (store && haveAnswer)
            ReadWriteStream(qbcore::TempDoc2(), doc, false);
        else
            doc.setValue(QVariant());
    };
    auto storeAnswer = [&](const QString& answerString) {
        rs.Fields("答案2").setValue(answerString);
        TestAnArray& boxes = m_TestAObj;
        FirsTFrm(QString(), boxes);
        storeAnswerDoc(answerSample.size() >= 8);
    };
    auto singleAnswer = [&]() -> QString {
        const QString v =
            !m_TestAObj.isEmpty() && m_TestAObj.first() ? m_TestAObj.first()->Value() : QString();
        if (v.isEmpty())
            return "不存在单题的第一卷答案" + kRefused;
        storeAnswer(v);
        return QString();
    };

    QString refusal;
    const bool letters = !questionLetters.isEmpty();
    if (FirstTx && letters && questionMarks == 0 && answerMarks == 0) {
        refusal = singleAnswer();
    } else if (FirstTx && letters && questionMarks >= 2) {
        QString list;
        for (controls::TestAn* box : m_TestAObj)
            list += "@" + (box ? box->Value() : QString());
        if (m_TestAObj.size() == questionMarks)
            storeAnswer(list);
        else
            refusal = "试题数与答案数不匹配" + kRefused;
    } else if (!FirstTx && questionMarks >= 2 && questionMarks == answerMarks && answerSample.size() >= 8) {
        storeAnswer(QStringLiteral("@"));
    } else if (FirstTx && !letters && questionMarks == 0 && answerMarks == 0) {
        if (!msGBoxXP("题型好像不是《" + vb::Left(typePanel->Text(), 3) +
                          "》,或是图形文件当中存在ABCD的选择题,你确实要保存吗？",
                      4, true, QString()))
            return QStringLiteral("QBD");
        refusal = singleAnswer();
    } else if (!FirstTx && questionMarks == 0 && answerMarks == 0 && !answerSample.isEmpty()) {
        storeAnswerDoc(true);
        rs.Fields("答案2").setValue(QVariant());
    } else if (!FirstTx && questionMarks >= 2 && answerSample.size() >= 8) {
        refusal = (questionMarks > answerMarks ? QStringLiteral("试题数多于答案数")
                                               : QStringLiteral("答案数多于试题数")) +
                  "不匹配" + kRefused;
    } else if (!FirstTx && questionMarks == 0 && answerMarks == 0) {
        refusal = "不存在第二卷答案" + kRefused;
    } else {
        if (!msGBoxXP(QStringLiteral("情况不明，你确实需要保存吗？"), 4, true, QString()))
            return "情况不明" + kRefused;
        // An empty answer pane stores no answer document: temp2.doc may be another question's.
        storeAnswerDoc(true);
    }
    if (!refusal.isEmpty()) {
        rs.CancelUpdate();
        return refusal;
    }

    const QString typeText = typePanel->Text();
    rs.Fields("题型").setValue(vb::Left(typeText, 3));
    rs.Fields("能力").setValue(vb::Right(typeText, 2));
    ado::Field content = rs.Fields("内容");
    ReadWriteStream(qbcore::TempDoc1(), content, false);
    if (!rs.Update()) {
        rs.CancelUpdate();
        return "试题不能写入题库" + kRefused;
    }
    if (TestNo == 0 && ListVObj_) {
        forms::ListViewItems& items = ListVObj_->ListItems();
        items.Clear();
        if (forms::ListItem* item = items.Add(vb::Left(typeText, 3))) {
            item->SubItems(1, vb::Right(typeText, 2));
            item->SubItems(2, rs.Fields("编号").Value().toString());
        }
    }
    return QString();
}
