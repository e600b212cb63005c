#include "resources/basWg.h"

#include "platform/forms/listheader.h"
#include "platform/forms/listview.h"
#include "platform/forms/twips.h"
#include "platform/win/vb.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <cmath>

namespace basWg {

void FlattenListHeader(forms::ListView* list)
{
    forms::FlattenListHeader(list);
}

void AutoSizeColumns(forms::ListView* list)
{
    if (!list)
        return;
    list->Visible(false);
    double total = 0;
    const int n = list->ColumnHeaders().Count();
    for (int i = 1; i <= n; ++i) {
        // As wide as the wider of contents and header text.
        list->resizeColumnToContents(i - 1);
        const int header = list->header()->sectionSizeHint(i - 1);
        if (list->columnWidth(i - 1) < header)
            list->setColumnWidth(i - 1, header);
        total = std::round(total + list->ColumnHeaders().Item(i)->Width());
    }
    list->Visible(true);
    // The columns need their total inside the list's frame and beside a vertical scroll bar.
    const double chrome = forms::ToTwips(list->width() - list->viewport()->width());
    if (list->Width() >= total + chrome)
        list->Width(total + chrome);
}

QString InvNumber(const QString& text)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '-')
            s[i] = ' ';
        else if (c >= '0' && c <= '9')
            s[i] = QChar('9' - (c.unicode() - '0'));
    }
    return s;
}

QDateTime ReadDate(const QString& text)
{
    static const QRegularExpression date(QStringLiteral(
        R"(^\s*(\d{4})\s*[年/\-.]\s*(\d{1,2})\s*[月/\-.]\s*(\d{1,2})\s*日?(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

namespace {

// 30 integer digits, the separator and 30 decimals.
QString padded(double v)
{
    QString s = QString::asprintf("%.30f", v);
    const qsizetype dot = s.indexOf('.');
    const qsizetype whole = dot < 0 ? s.size() : dot;
    if (whole < 30)
        s.prepend(QString(30 - whole, '0'));
    return s;
}

} // namespace

QString SortKey(const QString& typeWord, const QString& text, bool* hasKey)
{
    const QString type = typeWord.toUpper();
    if (hasKey)
        *hasKey = type == "DATE" || type == "NUMBER";
    if (type == "DATE") {
        const QDateTime d = ReadDate(text);
        return d.isValid() ? d.toString("yyyyMMddHHmmss") : QString();
    }
    if (type == "NUMBER") {
        if (!vb::IsNumeric(text))
            return {};
        const double v = vb::Val(text);
        if (!std::isfinite(v) || std::fabs(v) >= 1e30)
            return {};
        return v < 0 ? "&" + InvNumber(padded(0 - v)) : padded(v);
    }
    return {};
}

} // namespace basWg
