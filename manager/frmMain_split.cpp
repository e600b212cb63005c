// The third step of the import: the first question left in the formatted work copy, with its
// answer, is taken out into the two panes and the answer boxes.
#include "manager/basCON.h"
#include "manager/basWGeShi.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "engine/screen_hold.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"
#include "platform/word/view.h"

using basWGeShi::DigitRun;
using basWGeShi::NumberText;
using basWGeShi::ParagraphText;

namespace {

const QString kEnd = QStringLiteral("#&@");

// The number at the start of the text between "#&" and "@" ("7-9" gives 7); -1 for none.
int leadingNumber(const QString& marker)
{
    const int d = DigitRun(marker, 2);
    return d > 0 ? NumberText(marker.mid(2, d)).toInt() : -1;
}

// Where a marker occurs from `from` on; a marker ends with "@", so "#&1@" is never found inside
// "#&12@". -1 when it does not occur.
int findMarker(const QString& body, const QString& text, int from)
{
    return text.isEmpty() ? -1 : static_cast<int>(body.indexOf(text, from));
}

// Where the first paragraph of [from, to) that is a type heading begins; `to` when none is.
int headingIn(const QString& body, int from, int to, const QString& seps)
{
    for (int p = body.indexOf('\r', from); p >= 0 && p + 1 < to; p = body.indexOf('\r', p + 1)) {
        const int end = body.indexOf('\r', p + 1);
        if (basWGeShi::IsTypeHeading(
                vb::Trim(body.mid(p + 1, (end < 0 ? to : std::min<int>(end, to)) - p - 1)), seps))
            return p + 1;
    }
    return to;
}

// The Word document a pane shows after it was given a fresh blank page.
word::Document freshPane(word::DocumentPane* pane)
{
    pane->CreateEmbed(win::JoinPath(win::AppPath(), "data/A4页面.doc"));
    return pane->object();
}

// Moves [s, e) of the work copy into the pane's fresh document, without the clipboard.
bool moveIntoPane(word::Document& work, int s, int e, word::DocumentPane* pane)
{
    word::Document to = freshPane(pane);
    if (to.IsNull())
        return false;
    // The moved part's last paragraph mark stays behind: the pane's page has one of its own.
    const QString text = work.Range(s, e).Text();
    const int end = text.endsWith('\r') ? e - 1 : e;
    const bool ok = to.Content().FormattedText(work.Range(s, end));
    work.Range(s, e).Delete();
    pane->Update();
    return ok;
}

// Each "#&q@" for q = first..last becomes an automatic number.
void numberSubQuestions(word::Document doc, int first, int last)
{
    for (int q = first; q <= last; ++q) {
        const QString marker = "#&" + QString::number(q) + "@";
        const int p = doc.Content().Text().indexOf(marker);
        if (p < 0)
            continue;
        word::Range r = doc.Range(p, p + marker.size());
        r.Text(QString());
        doc.Fields().Add(doc.Range(p, p), word::wdFieldEmpty, QStringLiteral("LISTNUM LegalDefault"), false);
    }
}

} // namespace

bool frmMain::HeadingSetsType(const QString& heading)
{
    auto& e = Engine();
    const QString T = basWGeShi::HeadingType(heading);
    forms::ListItem* item = TxList->FindItem(T, forms::lvwText, 1, forms::lvwPartial);
    if (!item) {
        const QString now = ComboAdd(0)->Text();
        const QString keep = now.isEmpty()
                                 ? QStringLiteral("它下面的试题将没有题型")
                                 : QStringLiteral("它下面的试题仍作为《") + now + QStringLiteral("》");
        if (!e->msGBoxXP(
                QStringLiteral("题库的题型中没有标题“") + heading + QStringLiteral("”的题型《") + T +
                    QStringLiteral(
                        "》。\n若要更改题型请选择《确定》，选择或添加题型；不更改请选择《退出》继续，") +
                    keep + QStringLiteral("分解！"),
                2, true, QStringLiteral("根据分析,题型需要更改吗？"))) {
            setPanel(
                2, QStringLiteral("标题“") + heading + QStringLiteral("”下的试题") +
                       (now.isEmpty() ? QStringLiteral("没有题型") : QStringLiteral("作为《") + now + "》"));
            return true;
        }
        QString ability = ComboAdd(1)->Text();
        if (ability.isEmpty() && ztList->ListItems().Count() > 0)
            ability = ztList->ListItems().Item(1)->Text();
        const QString title = QStringLiteral("选择或添加题型");
        const QString entry =
            vb::Trim(e->InputBoxXP(QStringLiteral("请输入这一部分试题的题型和能力默认值（如“") + T + "-" +
                                       ability + QStringLiteral("”）；题型列表中没有的题型将被添加！"),
                                   title, T + "-" + ability, true));
        item = entry.size() >= 3 ? TxList->FindItem(entry.left(3), forms::lvwText, 1, forms::lvwPartial)
                                 : nullptr;
        if (!item && !entry.isEmpty() && AddType(entry, title))
            item = TxList->FindItem(entry.left(3), forms::lvwText, 1, forms::lvwPartial);
        if (!item) {
            setPanel(2, QStringLiteral("没有分解：标题“") + heading +
                            QStringLiteral("”的题型还没有选择，请再点击分解！"));
            return false;
        }
    }
    ComboAdd(0)->Text(item->Text());
    ComboAdd(1)->Text(item->SubItems(4));
    setPanel(3, ComboAdd(0)->Text() + "@" + ComboAdd(1)->Text());
    return true;
}

void frmMain::SplitDocument(bool guards, int skipped)
{
    auto& e = Engine();
    if (!e)
        return;
    if (guards) {
        if (basCON::ImportDocName.isEmpty()) {
            e->msGBoxXP(QStringLiteral("没有打开导入的WORD文档,不能进行格式！"), 1, false,
                        QStringLiteral("请点击导入打开WORD文档！"));
            return;
        }
        if (!munTestIn->Item(0)->Checked()) {
            e->msGBoxXP(QStringLiteral("打开的WORD文档没有进行格式,不能进行分解！"), 1, false,
                        QStringLiteral("请点击工具栏的格式打开的WORD文档！"));
            return;
        }
    }
    if (basCON::TreeMode != QStringLiteral("章节"))
        ShowChapters();
    word::Document doc = WorkCopy();
    if (doc.IsNull()) {
        e->msGBoxXP(QStringLiteral("导入的WORD文档《") + basCON::ImportDocName +
                        QStringLiteral("》已经关闭，不能进行分解！请重新导入。"),
                    1, false, QStringLiteral("请点击导入打开WORD文档！"));
        munTestIn->Item(0)->Checked(false);
        CloseImport();
        return;
    }
    const QString seps =
        e->ReadIni(QStringLiteral("自动拖放"), QStringLiteral("文档分离符"), basCON::IniPath);
    doc.Activate();
    const qbpaper::ScreenHold hold(basCON::WordApp); // many small edits, one redraw
    if (basCON::WordApp)
        basCON::WordApp->Selection().HomeKey(word::wdStory);

    // The scan: what starts the question (entry 0) and what starts whatever follows (entry 1).
    QStringList entry;
    int dash = 0, first = 0, last = 0;
    bool take = false, stop = false;
    int count = doc.Paragraphs().Count();
    const int N = count;
    for (int i = 1; i <= N && i <= count && !take && !stop;) {
        const word::Paragraph p = doc.Paragraphs().Item(i);
        const QString s = vb::Trim(ParagraphText(p));
        const int n = static_cast<int>(entry.size());
        if (s.startsWith(kEnd) && n == 0) {
            // What is left after the end marker are answers that no question took.
            int left = 0;
            for (const word::Paragraph& q : doc.Paragraphs().all())
                if (const QString t = ParagraphText(q);
                    t.startsWith(QStringLiteral("#&")) && !t.startsWith(kEnd))
                    ++left;
            e->msGBoxXP(QStringLiteral("分解文档结束啦！") +
                            (left > 0 ? QStringLiteral("还有") + QString::number(left) +
                                            QStringLiteral("条答案没有对应的试题，没有导入。")
                                      : QString()),
                        1, false, QString());
            munTestIn->Item(0)->Checked(false);
            CloseImport();
            return;
        }
        // A composite question: a dash inside its marker, whatever the numbers' lengths.
        if (n == 0)
            dash = s.startsWith(QStringLiteral("#&"))
                       ? vb::InStr(s.left(s.indexOf('@') + 1), QStringLiteral("-"))
                       : 0;
        // Type headings, with or without points: a heading is never a question. One met after
        // the question's start ends the question.
        if (basWGeShi::IsTypeHeading(s, seps)) {
            if (n == 0) {
                if (!HeadingSetsType(s)) {
                    stop = true;
                    break;
                }
                p.Range().Delete();
                if (const int now = doc.Paragraphs().Count(); now >= count)
                    ++i;
                else
                    count = now;
                continue;
            }
            entry << s.left(5);
        } else if (s.startsWith(QStringLiteral("#&"))) {
            const QString m = s.left(s.indexOf('@') + 1);
            if (m.isEmpty()) {
                ++i;
                continue;
            }
            if (m == kEnd) {
                // The end of the question part ends any question, a composite one too.
                entry << m;
            } else if (dash == 0) {
                entry << m;
            } else if (n == 0) {
                entry << m;
                first = NumberText(m.mid(2, dash - 3)).toInt();
                last = leadingNumber("#&" + m.mid(dash));
            } else if (leadingNumber(m) > last) {
                entry << m;
            }
        }
        const int now = static_cast<int>(entry.size());
        if (now == 2 || (now == 1 && i >= count))
            take = true;
        ++i;
    }

    if (take) {
        QString body = doc.Content().Text();
        // The question: from its marker to what follows it.
        const int q0 = findMarker(body, entry[0], 0);
        if (q0 >= 0) {
            // The document's text is read once; each edit is made in this copy too.
            doc.Range(q0, q0 + entry[0].size()).Text(QString());
            body.remove(q0, entry[0].size());
            int q1 = entry.size() > 1 && !entry[1].isEmpty() ? findMarker(body, entry[1], q0) : -1;
            if (q1 < 0)
                q1 = doc.Content().End() - 1;
            // A number with nothing after it is no question: it goes, and the next one is taken.
            if (basWGeShi::IsBlank(body.mid(q0, q1 - q0)) && skipped < 100) {
                doc.Range(q0, q1).Delete();
                setPanel(2, QStringLiteral("第") + entry[0].mid(2, entry[0].size() - 3) +
                                QStringLiteral("题没有内容，没有分解。"));
                SplitDocument(false, skipped + 1);
                return;
            }
            moveIntoPane(doc, q0, q1, OLE(1));
            body.remove(q0, q1 - q0);
        }
        // The answer, looked for only after the end of the question part.
        const int boundary = body.indexOf(kEnd);
        const int from = boundary >= 0 ? boundary + kEnd.size() : static_cast<int>(body.size());
        const bool firstVolume = e->FindFirstTx(ComboAdd(0)->Text());
        bool answered = false;
        if (dash == 0) {
            const int a0 = findMarker(body, entry[0], from);
            if (a0 >= 0) {
                doc.Range(a0, a0 + entry[0].size()).Text(QString());
                body.remove(a0, entry[0].size());
                int a1 = body.indexOf(QStringLiteral("#&"), a0);
                if (a1 < 0)
                    a1 = doc.Content().End() - 1;
                // An answer ends before a heading that follows it.
                a1 = headingIn(body, a0, a1, seps);
                const QString answer = vb::Trim(doc.Range(a0, a1).Text().remove('\r'));
                if (firstVolume) {
                    QString t = answer;
                    const QString letters = e->FindABCD(t);
                    if (!letters.isEmpty())
                        e->FirsTFrm(letters, AnswerBoxes);
                    if (answer.size() > 5) {
                        moveIntoPane(doc, a0, a1, OLE(2));
                    } else {
                        doc.Range(a0, a1).Delete();
                        OLE(2)->Delete();
                    }
                } else {
                    e->FirsTFrm(QString(), AnswerBoxes);
                    moveIntoPane(doc, a0, a1, OLE(2));
                }
                answered = true;
            }
        } else {
            const QString firstMarker = "#&" + QString::number(first) + "@";
            const int a0 = findMarker(body, firstMarker, from);
            if (a0 >= 0) {
                // To the next marker past the last sub-question, or the end of the document.
                int a1 = -1;
                for (int p = body.indexOf(QStringLiteral("#&"), a0 + 1); p >= 0 && a1 < 0;
                     p = body.indexOf(QStringLiteral("#&"), p + 1))
                    if (body.mid(p, 3) == kEnd || leadingNumber(body.mid(p, 12)) > last)
                        a1 = p;
                if (a1 < 0)
                    a1 = doc.Content().End() - 1;
                // One item per sub-question: its choice letters, normalised.
                QString items;
                const QString part = body.mid(a0, a1 - a0);
                for (int q = first; q <= last; ++q) {
                    const QString mk = "#&" + QString::number(q) + "@";
                    const int s = part.indexOf(mk);
                    if (s < 0)
                        continue;
                    int t = part.indexOf(QStringLiteral("#&"), s + mk.size());
                    QString text = part.mid(s + mk.size(), t < 0 ? -1 : t - s - mk.size());
                    items += "@" + e->FindABCD(text);
                }
                e->FirsTFrm(items, AnswerBoxes);
                moveIntoPane(doc, a0, a1, OLE(2));
                answered = true;
            }
            for (int k = 1; k <= 2; ++k)
                if (OLE(k)->OLEType() != word::DocumentPane::OLENone)
                    numberSubQuestions(OLE(k)->object(), first, last);
        }
        if (!answered) {
            // No answer in the document: no other question's answer may stay in the pane.
            e->FirsTFrm(QString(), AnswerBoxes);
            freshPane(OLE(2));
        }
        if (basCON::WordApp)
            basCON::WordApp->Selection().HomeKey(word::wdStory);
        for (int k = 1; k <= 2; ++k)
            OLE(k)->Update();
        CurrentQuestionNo = 0;
    } else if (OLE(2)->OLEType() == word::DocumentPane::OLENone) {
        freshPane(OLE(2));
    }
    ArrangeAnswerBar(false, static_cast<int>(AnswerBoxes.size()) - 1);
}
