// Answer documents of a paper: answers in tables or numbered lines, and the answer sheet with
// its blank answer areas.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/paper_text.h"
#include "engine/screen_hold.h"
#include "platform/ado/sql.h"
#include "platform/forms/progressbar.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"

#include <QFile>

namespace {

const QString kListNum = QStringLiteral("LISTNUM LegalDefault");
// Answers in one table row: on a portrait page each column then still holds four answer
// letters on one line; the next answers go to a table of their own below.
constexpr int kAnswersPerTable = 8;

// An answer made of choice letters: it begins with A, B, C or D in either case.
bool isChoice(const QString& answer)
{
    return !answer.isEmpty() && QStringLiteral("ABCD").contains(answer[0].toUpper());
}

// The items after the first "@" of an answer text.
QStringList items(const QString& answer)
{
    QStringList parts = answer.split(QChar('@'));
    parts.removeFirst();
    return parts;
}

// Where the next thing goes: the end of the document, on a paragraph of its own.
void toEnd(word::Selection& s)
{
    s.EndKey(word::wdStory);
    const word::Paragraphs ps = s.Range().Paragraphs();
    if (ps.Count() > 0 && !ps.Item(1).Range().Text().trimmed().isEmpty())
        s.TypeParagraph();
}

} // namespace

void clsRegEx::TkAnserS(int16_t Index)
{
    StringTable rows;
    if (!readPaper(rows, QStringLiteral("答案")))
        return;
    const bool table = Index == 1 || Index == 5, sheet = Index == 5;
    word::Document doc = activatePaper(sheet ? QStringLiteral("答案卷") : QStringLiteral("答题"));
    word::Application* app = GETWord();
    if (doc.IsNull() || !app)
        return;
    const qbpaper::ScreenHold hold(app);
    word::Selection s = app->Selection();

    const qsizetype n = rows.size() - 1;
    if (VaBarObj_) {
        VaBarObj_->Max(static_cast<int32_t>(n));
        VaBarObj_->Visible(true);
    }
    QStringList missing, unreadable;
    // Writes the answer document of the open record at the selection; false when it cannot.
    const auto insertAnswer = [&](ado::Recordset& rs, const QString& id) {
        QFile::remove(qbcore::TempDoc2());
        ado::Field answer = rs.Fields(QStringLiteral("答案1"));
        ReadWriteStream(qbcore::TempDoc2(), answer, true);
        if (!QFile::exists(qbcore::TempDoc2()) || !s.InsertFile(qbcore::TempDoc2(), QString(), false)) {
            unreadable << id;
            return false;
        }
        return true;
    };
    const auto number = [&] { s.Fields().Add(s.Range(), word::wdFieldEmpty, kListNum, false); };

    word::Table answers;
    for (qsizetype i = 0; i < n; ++i) {
        const QStringList& row = rows[i];
        const QString id = row.value(0), group = row.value(2);
        const int32_t key = qbpaper::plainNumber(id);
        strSQL_ =
            QStringLiteral("Select 题型, 答案1, 答案2 From 文件表 Where 编号=") + sql::number(qint64(key));
        const std::shared_ptr<ado::Recordset> rs = key > 0 ? TkRecord() : nullptr;
        const bool found = rs && !rs->EOF();
        const auto text = [&](const char* name) {
            const QVariant v = found ? rs->Fields(QString::fromUtf8(name)).Value() : QVariant();
            return ado::IsNull(v) ? QString() : v.toString();
        };
        const QString type = text("题型");

        // A type group is the run of questions under one heading of the paper.
        if (i == 0 || group.compare(rows[i - 1].value(2), Qt::CaseInsensitive) != 0) {
            int32_t size = 0;
            while (i + size < n && rows[i + size].value(2).compare(group, Qt::CaseInsensitive) == 0)
                ++size;
            const double points = qbpaper::leadingNumber(row.value(1));
            toEnd(s);
            s.Font().Size(14);
            s.ParagraphFormat().Alignment(word::wdAlignParagraphLeft);
            s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("AUTONUM \\* CHINESENUM3"), true);
            s.EndKey(word::wdStory);
            s.TypeText(QStringLiteral("、%1，%2个小题，每小题%3分，共计%4分")
                           .arg(group.isEmpty() ? type : group, QString::number(size),
                                qbpaper::decimal(points), qbpaper::decimal(points * size)) +
                       QChar(10));
            s.Font().Size(10);
            answers = word::Table();
        }
        if (!found) {
            missing << id;
            if (VaBarObj_)
                VaBarObj_->Value(static_cast<int32_t>(i + 1));
            continue;
        }
        const QString answer = text("答案2").trimmed();
        const bool noAnswerText = ado::IsNull(rs->Fields(QStringLiteral("答案2")).Value());
        const bool hasDocument = !ado::IsNull(rs->Fields(QStringLiteral("答案1")).Value());

        if (FindFirstTx(type)) {
            QStringList units;
            if (isChoice(answer))
                units << answer;
            else
                for (const QString& item : items(answer))
                    if (isChoice(item.trimmed()))
                        units << item.trimmed();
            if (table) {
                for (const QString& unit : units) {
                    const bool full = !answers.IsNull() && answers.Columns().Count() > kAnswersPerTable;
                    if (answers.IsNull() || full) {
                        toEnd(s);
                        if (full)
                            s.TypeParagraph(); // tables that touch would read as one
                        answers = s.Tables().Add(s.Range(), 2, 1, word::wdWord9TableBehavior,
                                                 word::wdAutoFitContent);
                        answers.Cell(1, 1).Range().InsertBefore(QStringLiteral("题号"));
                        answers.Cell(2, 1).Range().InsertBefore(QStringLiteral("答案"));
                    }
                    const int last = answers.Columns().Count();
                    answers.Cell(1, last).Select();
                    s.InsertColumnsRight();
                    word::Range top = answers.Cell(1, last + 1).Range();
                    top.Collapse(word::wdCollapseStart);
                    s.Fields().Add(top, word::wdFieldEmpty, kListNum, false);
                    if (!sheet)
                        answers.Cell(2, last + 1).Range().InsertBefore(unit);
                }
            } else if (isChoice(answer)) {
                toEnd(s);
                number();
                s.TypeText(answer + QStringLiteral("\r\n"));
                if (Index == 3 && hasDocument)
                    insertAnswer(*rs, id);
            } else if (!units.isEmpty()) {
                toEnd(s);
                if (hasDocument) {
                    insertAnswer(*rs, id);
                } else {
                    for (const QString& unit : units) {
                        number();
                        s.TypeText(unit + QChar(10));
                    }
                }
            }
        } else if (hasDocument) {
            toEnd(s);
            s.ParagraphFormat().Alignment(word::wdAlignParagraphLeft);
            if (!sheet) {
                if (!answer.startsWith(QChar('@')))
                    number();
                insertAnswer(*rs, id);
            } else {
                // One number for a question without an answer text (an empty text gets none),
                // one per sub-question of a composite question.
                if (noAnswerText)
                    number();
                else if (answer.startsWith(QChar('@')))
                    for (qsizetype k = items(answer).size(); k > 0; --k) {
                        number();
                        s.TypeParagraph();
                    }
                if (type == QStringLiteral("填空题") || type == QStringLiteral("实验题")) {
                    const QString blanks(23, QChar(' '));
                    s.Font().Underline(word::wdUnderlineSingle);
                    s.TypeText(blanks);
                    s.Font().Underline(word::wdUnderlineNone);
                    s.TypeText(QStringLiteral("  、 "));
                    s.Font().Underline(word::wdUnderlineSingle);
                    s.TypeText(blanks);
                    s.Font().Underline(word::wdUnderlineNone);
                    s.TypeParagraph();
                    s.TypeParagraph();
                } else {
                    s.TypeText(QStringLiteral("解："));
                    for (int k = 0; k < 5; ++k)
                        s.TypeParagraph();
                }
            }
        }
        rs->Close();
        if (VaBarObj_)
            VaBarObj_->Value(static_cast<int32_t>(i + 1));
    }
    // The clean-up takes white space out, which would wipe the sheet's blank answer lines; the
    // sheet holds only what was typed here.
    if (!sheet)
        DFind(&s, false);
    if (VaBarObj_)
        VaBarObj_->Visible(false);

    QStringList notes;
    if (!missing.isEmpty())
        notes << QStringLiteral("以下编号的题目在题库中找不到，答案中已跳过：") +
                     missing.join(QStringLiteral("、"));
    if (!unreadable.isEmpty())
        notes << QStringLiteral("以下编号的题目的答案文档读不出，没有插入：") +
                     unreadable.join(QStringLiteral("、"));
    if (!notes.isEmpty())
        msGBoxXP(notes.join(QChar('\n')), 4, false, QString());
}
