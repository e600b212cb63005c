// Questions into the current paper from the toolbar: 游览 draws, type by type, from the listed
// questions; 人工 inserts the shown question under its type's heading.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/paperitems.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/win/vb.h"
#include "platform/word/view.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace {

// The window stays above Word while Word is driven, and no longer than that.
struct OnTop
{
    explicit OnTop(QWidget* w) : w_(w) { forms::TopMost(w_, true); }
    ~OnTop() { forms::TopMost(w_, false); }
    QWidget* w_;
};

// A whole number of at least 1 typed as decimal digits (with a fraction rounded half to even).
bool positiveWhole(const QString& text, qint64 limit, qint64* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    if (r < 1 || r > static_cast<double>(limit))
        return false;
    *value = static_cast<qint64>(r);
    return true;
}

} // namespace

bool frmMain::ParseCountAndPoints(const QString& answer, int found, qint64* count, qint64* points)
{
    const int p = static_cast<int>(answer.indexOf('-'));
    if (answer.size() < 3 || p < 1)
        return false;
    return positiveWhole(answer.left(p), found, count) &&
           positiveWhole(answer.mid(p + 1), std::numeric_limits<int32_t>::max(), points);
}

void frmMain::BrowseExport()
{
    auto& e = Engine();
    if (!e)
        return;
    if (LVew->ListItems().Count() == 0) {
        e->msGBoxXP(
            QStringLiteral("游览区没有可以导出的试题，你可以去选择具体的章节或套题，再进行游览导出！"), 1,
            false, QString());
        return;
    }
    setPanel(2, QStringLiteral("自动组卷开始，请稍等！"));
    // Every ability of the bank orders the draw; the wizard's own choice of abilities stays.
    QStringList abilities;
    for (int i = 0; i < ComboAdd(1)->ListCount(); ++i)
        abilities << ComboAdd(1)->List(i);
    abilities << QString();

    const OnTop onTop(this);
    e->WordActiv(QString());
    const bool paperOpen = !paperitems::OpenPaper(*e).IsNull();
    ShowProgress(false, 100);
    const bool marked = ChePZ(2)->Value() == 1;
    QStringList written;
    int total = 0;
    for (int t = 1; paperOpen && t <= TxList->ListItems().Count(); ++t) {
        const QString type = TxList->ListItems().Item(t)->Text();
        QStringList numbers, found;
        for (int i = LVew->ListItems().Count(); i >= 1; --i) {
            forms::ListItem* row = LVew->ListItems().Item(i);
            if (row->Text() == type && (!marked || row->SmallIcon() == 3)) {
                numbers << row->SubItems(2);
                found << row->SubItems(1);
            }
        }
        // The draw counts in 16 bits.
        const int k =
            static_cast<int>(std::min<qsizetype>(numbers.size(), std::numeric_limits<int16_t>::max()));
        if (k == 0)
            continue;
        const QString K = QString::number(k);
        const QString answer =
            e->InputBoxXP(QStringLiteral("共找到《") + type + K + QStringLiteral("》个，请输入《") + type +
                              QStringLiteral("》的试题数和每小题分值！"),
                          QStringLiteral("试题数和分值输入方法是") + K + QStringLiteral("-5"),
                          K + QStringLiteral("-5"), true);
        qint64 n = 0, s = 0;
        if (answer.isEmpty() || !ParseCountAndPoints(answer, k, &n, &s))
            continue;
        const int before = paperitems::Count(*e);
        e->WordTest(type,
                    type + QStringLiteral("，") + QString::number(n) + QStringLiteral("小题，每小题") +
                        QString::number(s) + QStringLiteral("分，共计") + QString::number(n * s) +
                        QStringLiteral("分。"),
                    false, 0);
        numbers << QString();
        found << QString();
        e->Gen_Paper(static_cast<int16_t>(n), numbers, static_cast<int16_t>(k), found, abilities);
        const int now = paperitems::Count(*e) - before;
        if (now > 0) {
            written << type + QString::number(now) + QStringLiteral("道");
            total += now;
        }
    }
    ShowProgress(true, 100);
    if (!paperOpen)
        setPanel(2, QStringLiteral("试卷没有打开，没有写入试题！"));
    else if (total == 0)
        setPanel(2, QStringLiteral("没有写入试题：没有可导出的试题，或没有输入合法的试题数和分值！"));
    else
        setPanel(2, QStringLiteral("自动组卷成功，写入") + written.join(QStringLiteral("、")) +
                        QStringLiteral("，共") + QString::number(total) +
                        QStringLiteral("道试题，现在请游览！"));
}

void frmMain::ManualInsert()
{
    auto& e = Engine();
    if (!e)
        return;
    if (OLE(1)->OLEType() == word::DocumentPane::OLENone) {
        e->msGBoxXP(QStringLiteral("试题内容不能为空！"), 1, false, QString());
        return;
    }
    const QString tag = sbStatusBar->Tag();
    if (vb::Val(tag) < HScroll1->Value() &&
        !e->msGBoxXP(QStringLiteral("该题") + tag + QStringLiteral("天前使用过，确实需要人工加入吗！"), 1,
                     true, QString()))
        return;
    const int32_t number = CurrentQuestionNo;
    if (number <= 0) {
        e->msGBoxXP(QStringLiteral("内容区的试题还没有保存到题库，不能插入试卷！"), 1, false, QString());
        return;
    }
    // A list filled anew since the question was shown no longer holds its row: the bank names
    // the type then.
    QString type;
    if (forms::ListItem* row = currentRow()) {
        type = row->Text();
    } else {
        e->strSQL(QStringLiteral("Select 题型 From 文件表 Where 编号=") + sql::number(number));
        if (const auto rs = e->TkRecord(); rs && !rs->EOF())
            type = rs->Fields(0).Value().toString();
    }
    if (type.isEmpty()) {
        e->msGBoxXP(QStringLiteral("第") + QString::number(number) +
                        QStringLiteral("题在题库中找不到，不能插入试卷！"),
                    4, false, QString());
        return;
    }
    const OnTop onTop(this);
    e->WordActiv(QString());
    const int before = paperitems::Count(*e);
    e->WordTest(type, type, mnuTestS->Item(5)->Checked(), number);
    if (paperitems::Count(*e) <= before) {
        setPanel(2, QStringLiteral("第") + QString::number(number) + QStringLiteral("题没有插入试卷！"));
        e->msGBoxXP(QStringLiteral("第") + QString::number(number) +
                        QStringLiteral("题没有插入试卷：试卷没有打开或不能写入。"),
                    4, false, QString());
        return;
    }
    if (!e->TkUpdate(QStringLiteral("Update 文件表 set mDATA=") +
                     sql::text(vb::ShortDate(QDate::currentDate())) + QStringLiteral(" Where 编号=") +
                     sql::number(number)))
        e->msGBoxXP(QStringLiteral("试题已插入试卷，但题库没有记下它的使用日期：") + e->LastDbError(), 4,
                    false, QString());
    setPanel(2, QStringLiteral("第") + QString::number(number) + QStringLiteral("题已插入试卷的《") + type +
                    QStringLiteral("》中！"));
}
