// The two-way table of a paper: a row per sub-question, a column per section of
// the chapter tree that the paper's questions belong to, and their score totals.
#include "engine/clsRegEx_impl.h"
#include "engine/paper_text.h"
#include "platform/ado/sql.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/treeview.h"
#include "platform/word/tables.h"
#include "platform/word/word.h"

#include <QHash>
#include <QTemporaryDir>
#include <vector>

namespace {

// Word makes no table of more than 63 columns; two are the number and ability columns.
constexpr int kMaxLeafColumns = 61;

struct SubRow
{
    QString ability, chapter, number, tag;
    double score = 0;
};

struct Leaf
{
    forms::Node* node;
    QString text;
    std::vector<int> rows; // body rows, 0-based
    double total = 0;
};

struct Chapter
{
    forms::Node* node;
    std::vector<Leaf> leaves;
};

// The chapters of the tree in its display order.
void chaptersUnder(forms::Node* first, std::vector<forms::Node*>& out)
{
    for (forms::Node* n = first; n; n = n->Next()) {
        if (n->Image() == 4)
            out.push_back(n);
        else
            chaptersUnder(n->Child(), out);
    }
}

} // namespace

void clsRegEx::DoWeiTable()
{
    StringTable paperRows;
    if (!readPaper(paperRows, QStringLiteral("多维表")))
        return;

    // One body row per sub-question: a composite question's answer text has an "@" before each.
    std::vector<SubRow> body;
    QStringList missing;
    for (qsizetype k = 0; k + 1 < paperRows.size(); ++k) {
        const QStringList& p = paperRows[k];
        const int32_t id = qbpaper::plainNumber(p.value(0));
        SubRow row;
        row.tag = p.value(2).left(2);
        row.score = qbpaper::leadingNumber(p.value(1));
        QString answer;
        strSQL_ = QStringLiteral("Select 能力, 章节, 编号, 答案2 From 文件表 Where 编号=") +
                  sql::number(qint64(id));
        const std::shared_ptr<ado::Recordset> rs = id > 0 ? TkRecord() : nullptr;
        if (rs && !rs->EOF()) {
            const auto text = [&](int i) {
                const QVariant v = rs->Fields(i).Value();
                return ado::IsNull(v) ? QString() : v.toString();
            };
            row.ability = text(0);
            row.chapter = text(1);
            row.number = text(2);
            answer = text(3);
        } else {
            missing << p.value(0);
        }
        if (rs)
            rs->Close();
        const qsizetype subs = std::max<qsizetype>(1, answer.count(QChar('@')));
        for (qsizetype h = 0; h < subs; ++h)
            body.push_back(row);
    }
    const int B = static_cast<int>(body.size());

    // The sections of the tree, each row given to the first section of its name.
    std::vector<Chapter> chapters;
    if (TreeVObj_ && TreeVObj_->Nodes().Count() > 0) {
        std::vector<forms::Node*> found;
        chaptersUnder(TreeVObj_->Nodes().Item(1)->Root()->FirstSibling(), found);
        for (forms::Node* c : found) {
            c->Expanded(true);
            // Without a window to fill it, the chapter still holds its placeholder.
            forms::Node* only = c->Child();
            if (c->Children() == 1 && only && only->Text() == QStringLiteral("***")) {
                TreeVObj_->Nodes().Remove(only);
                TreeViewNo(QStringLiteral("章节"), c);
            }
            Chapter chapter{c, {}};
            for (forms::Node* l = c->Child(); l; l = l->Next())
                chapter.leaves.push_back(Leaf{l, l->Text(), {}, 0});
            chapters.push_back(std::move(chapter));
        }
    }
    QHash<QString, Leaf*> byName;
    for (Chapter& c : chapters)
        for (Leaf& l : c.leaves)
            if (!byName.contains(l.text.toLower()))
                byName.insert(l.text.toLower(), &l);
    double grand = 0;
    for (int m = 0; m < B; ++m)
        if (Leaf* l = byName.value(body[size_t(m)].chapter.toLower());
            l && !body[size_t(m)].chapter.isEmpty()) {
            l->rows.push_back(m);
            l->total += body[size_t(m)].score;
            grand += body[size_t(m)].score;
        }
    int columns = 0;
    QStringList left;
    for (Chapter& c : chapters)
        for (Leaf& l : c.leaves)
            if (!l.rows.empty()) {
                if (columns < kMaxLeafColumns) {
                    ++columns;
                } else {
                    left << l.text;
                    l.rows.clear();
                }
            }

    word::Document doc = activatePaper(QStringLiteral("多维表"));
    word::Application* app = GETWord();
    if (doc.IsNull() || !app)
        return;
    if (VaBarObj_) {
        VaBarObj_->Max(TreeVObj_ ? TreeVObj_->Nodes().Count() : 0);
        VaBarObj_->Visible(true);
    }

    QStringList notes;
    // Filled in a document of its own that no window lays out after every cell, then put in
    // as a whole.
    QTemporaryDir scratchDir;
    const QString scratchFile = scratchDir.filePath(QStringLiteral("多维表.docx"));
    word::Document scratch = app->Documents().Add(QString(), false, 0, false);
    word::Table t = scratch.Content().Tables().Add(scratch.Content(), B + 4, 2 + columns,
                                                   word::wdWord9TableBehavior, word::wdAutoFitWindow);
    const auto put = [&](int r, int c, const QString& text) { t.Cell(r, c).Range().InsertBefore(text); };

    for (int m = 0; m < B; ++m) {
        put(m + 4, 1, QString::number(m + 1) + QStringLiteral("/") + body[size_t(m)].number);
        put(m + 4, 2, body[size_t(m)].ability.left(1));
    }
    // Leaf columns in tree order; a chapter's cell in row 2 spans its leaves.
    int col = 3;
    struct Span
    {
        int first, last;
        QString text;
    };
    std::vector<Span> spans;
    for (const Chapter& c : chapters) {
        const int first = col;
        for (const Leaf& l : c.leaves) {
            if (l.rows.empty())
                continue;
            put(3, col, body[size_t(l.rows.front())].chapter);
            for (int m : l.rows)
                put(m + 4, col,
                    body[size_t(m)].tag + QStringLiteral("/") + qbpaper::decimal(body[size_t(m)].score));
            put(B + 4, col, qbpaper::decimal(l.total));
            ++col;
        }
        // A chapter's ordering letter is left out; a name such as 第一章 is kept whole.
        const QString name = c.node->Text();
        if (col > first)
            spans.push_back(
                Span{first, col - 1,
                     !name.isEmpty() && name[0].isLetter() && name[0].unicode() < 0x80 ? name.mid(1) : name});
        if (VaBarObj_)
            VaBarObj_->Value(c.node->Index());
    }
    // From the right, so the cells still to merge keep their places.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        if (it->last > it->first)
            t.Cell(2, it->first).Merge(t.Cell(2, it->last));
        put(2, it->first, it->text);
    }
    if (columns > 0) {
        if (columns > 1)
            t.Cell(1, 3).Merge(t.Cell(1, 2 + columns));
        put(1, 3, QStringLiteral("考查范围及主考知识点"));
    }
    t.Cell(1, 2).Merge(t.Cell(3, 2));
    put(1, 2, QStringLiteral("学科能力"));
    t.Cell(1, 1).Merge(t.Cell(3, 1));
    put(1, 1, QStringLiteral("题号"));
    put(B + 4, 1, QStringLiteral("总分"));
    put(B + 4, 2, qbpaper::decimal(grand));

    t.AutoFitBehavior(word::wdAutoFitWindow);
    t.Select();
    app->Selection().ParagraphFormat().Alignment(word::wdAlignParagraphCenter);
    app->Selection().Cells().VerticalAlignment(word::wdCellAlignVerticalCenter);
    const bool saved = !t.IsNull() && scratch.SaveAs(scratchFile);
    scratch.Close(word::wdDoNotSaveChanges);
    doc.Activate();
    word::Selection s = app->Selection();
    s.EndKey(word::wdStory);
    if (!saved || !s.InsertFile(scratchFile, QString(), false))
        notes << QStringLiteral("多维表没能写入文档：") + app->LastError();
    s.EndKey(word::wdStory);
    if (VaBarObj_)
        VaBarObj_->Visible(false);

    if (!missing.isEmpty())
        notes << QStringLiteral("以下编号的题目在题库中找不到，表中只留了序号：") +
                     missing.join(QStringLiteral("、"));
    if (!left.isEmpty())
        notes << QStringLiteral("表格最多 63 列，以下章节没有列入：") + left.join(QStringLiteral("、"));
    if (!notes.isEmpty())
        msGBoxXP(notes.join(QChar('\n')), 4, false, QString());
}
