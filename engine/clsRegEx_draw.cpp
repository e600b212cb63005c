// The random draw of one question type's questions into the paper, or into the practice list.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/paper_text.h"
#include "platform/ado/sql.h"
#include "platform/forms/doevents.h"
#include "platform/forms/listview.h"
#include "platform/forms/progressbar.h"
#include "platform/word/word.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Seeded once for the run: seeds taken from the clock would repeat within one tick.
std::mt19937& generator()
{
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// Makes the heading just before `at` state the number of questions inserted under it and the
// total they give.
void restateHeading(const word::Document& doc, int at, int inserted)
{
    if (at <= 0)
        return;
    const word::Paragraphs ps = doc.Range(at - 1, at - 1).Paragraphs();
    if (ps.Count() == 0)
        return;
    const word::Range r = ps.Item(1).Range();
    const QString text = r.Text();
    if (qbpaper::headingType(text).isNull())
        return;
    static const QRegularExpression counts(
        QStringLiteral("，(\\d+)(个?小题)，每小题(\\d+(?:\\.\\d+)?)分，共计(\\d+(?:\\.\\d+)?)分"));
    const QRegularExpressionMatch m = counts.match(text);
    if (!m.hasMatch() || m.captured(1).toInt() == inserted)
        return;
    const double score = m.captured(3).toDouble();
    const QString now = QStringLiteral("，%1%2，每小题%3分，共计%4分")
                            .arg(inserted)
                            .arg(m.captured(2), m.captured(3), QString::number(score * inserted, 'g', 12));
    // The heading's numeral is a field at its start: positions after it match the text counted
    // from the paragraph's end.
    const int start = r.End() - static_cast<int>(text.size() - m.capturedStart(0));
    doc.Range(start, start + static_cast<int>(m.capturedLength(0))).Text(now);
}

} // namespace

void clsRegEx::Gen_Paper(int16_t QstNo, QStringList& Source, int16_t QstNum, QStringList& strZTP,
                         const QStringList& mZIDstr)
{
    const int count = std::max(
        0, std::min<int>({QstNum, static_cast<int>(Source.size()), static_cast<int>(strZTP.size())}));
    // Fisher–Yates: every order equally likely.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), generator());
    const int wanted = std::min<int>(std::max<int>(QstNo, 0), count);

    word::Application* app = nullptr;
    word::Selection s;
    word::Document doc;
    int headingEnd = -1;
    if (!xsHiOK_) {
        app = GETWord();
        if (!app || app->ActiveDocument().IsNull())
            return;
        doc = app->ActiveDocument();
        s = app->Selection();
        headingEnd = s.Start();
    }

    int32_t handled = 0;
    QStringList missing;
    for (qsizetype k = 0; k + 1 < mZIDstr.size() && handled < 30; ++k) {
        for (int j = 1; j <= wanted; ++j) {
            const int pick = order[j - 1];
            if (strZTP[pick].compare(mZIDstr[k], Qt::CaseInsensitive) != 0)
                continue;
            const int32_t id = qbpaper::plainNumber(Source[pick]);
            if (id <= 0) {
                missing << Source[pick];
                continue;
            }
            if (handled >= 30)
                break; // one call takes at most 30 questions
            ado::Recordset rs;
            if (!rs.Open(QStringLiteral("Select * From 文件表 Where 编号=") + sql::number(qint64(id)), conn(),
                         ado::adOpenKeyset, ado::adLockPessimistic) ||
                rs.EOF()) {
                missing << QString::number(id);
                continue;
            }
            const auto text = [&](const char* name) {
                const QVariant v = rs.Fields(QString::fromUtf8(name)).Value();
                return ado::IsNull(v) ? QString() : v.toString();
            };
            if (xsHiOK_) {
                if (ListVObj_) {
                    forms::ListItem* row = ListVObj_->ListItems().Add(0, {}, text("题型"));
                    if (row) {
                        forms::ListItem* type =
                            TxListObj_
                                ? TxListObj_->FindItem(text("题型"), forms::lvwText, 1, forms::lvwPartial)
                                : nullptr;
                        row->SubItems(3, type ? QString::number(type->Index()) : QString());
                        row->SubItems(1, text("能力"));
                        row->SubItems(2, text("编号"));
                        const QString wrong = text("WrongTime"), right = text("RightTime");
                        row->Tag((wrong.isEmpty() ? "0" : wrong) + "@" + (right.isEmpty() ? "0" : right));
                    }
                }
            } else {
                // A document that cannot be written is skipped, never the one the last question left.
                QFile::remove(qbcore::TempDoc1());
                ado::Field content = rs.Fields(QStringLiteral("内容"));
                ReadWriteStream(qbcore::TempDoc1(), content, true);
                if (!QFile::exists(qbcore::TempDoc1())) {
                    missing << QString::number(id);
                    rs.Close();
                    continue;
                }
                forms::DoEvents();
                s.Font().Size(10);
                s.ParagraphFormat().Alignment(word::wdAlignParagraphLeft);
                if (!text("答案2").trimmed().startsWith(QChar('@')))
                    s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("LISTNUM LegalDefault"),
                                   false);
                s.Font().Hidden(word::True);
                s.TypeText(QStringLiteral("@%1)").arg(id));
                s.Font().Hidden(word::False);
                const QString set = text("套题");
                if (IsNotTaoTiMing_ && set.size() > 3)
                    s.TypeText("[" + set + "]");
                s.InsertFile(qbcore::TempDoc1(), QString(), false);
            }
            // A student's run draws from the student's copy of the bank: it must not change
            // which questions the teacher's next paper leaves out.
            if (!xsHiOK_) {
                rs.Fields(QStringLiteral("mDATA")).setValue(QDate::currentDate());
                rs.Update();
            }
            rs.Close();
            ++handled;
            if (VaBarObj_) {
                const int32_t v = VaBarObj_->Value() + j;
                VaBarObj_->Value(v >= 100 ? 1 : v);
            }
        }
    }
    if (!xsHiOK_)
        restateHeading(doc, headingEnd, handled);
    if (!missing.isEmpty())
        msGBoxXP(QStringLiteral("以下编号的题目在题库中找不到或读不出，已跳过：") +
                     missing.join(QStringLiteral("、")),
                 4, false, QString());
}
