// The first two steps of the import: opening a Word document as a work copy beside the main
// window, and formatting it with the import markers that the split reads.
#include "manager/basCON.h"
#include "manager/basWGeShi.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "engine/screen_hold.h"
#include "platform/forms/form.h"
#include "platform/win/vb.h"
#include "platform/word/tables.h"
#include "platform/word/window.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using basWGeShi::DigitRun;
using basWGeShi::IsDigit;
using basWGeShi::NumberText;
using basWGeShi::ParagraphText;

namespace {

const QString kNoDocument = QStringLiteral("没有打开导入的WORD文档,不能进行格式！");
const QString kNoDocumentTitle = QStringLiteral("请点击导入打开WORD文档！");

QChar at(const QString& s, int i)
{
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

// "#&12@" or "#&13-15@" at the start of a paragraph: the number (the first for a composite).
bool markerNumber(const QString& s, QString* number = nullptr, bool* composite = nullptr)
{
    if (!s.startsWith(QStringLiteral("#&")))
        return false;
    const int d = DigitRun(s, 2);
    if (d == 0)
        return false;
    const QChar after = at(s, 2 + d);
    if (after != '@' && after != '-')
        return false;
    if (number)
        *number = s.mid(2, d);
    if (composite)
        *composite = after == '-';
    return true;
}

// Replaces [start, start + length) by `text` in the colour.
void typeColoured(word::Document& doc, int start, int length, const QString& text, int colour)
{
    word::Range r = doc.Range(start, start + length);
    r.Text(text);
    r.Font().Color(colour);
}

bool containsAny(const QString& s, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* w : words)
        if (s.contains(QString::fromUtf16(w)))
            return true;
    return false;
}

// The first paragraph that opens an answer below a question, when answer marks stand between
// questions ("参考答案：B" under each one); "" when the answers stand together. A second answer
// part, such as "参考答案（第Ⅱ卷）" after the answers of the first, holds no answer of its own.
QString AnswerUnderQuestion(const word::Document& doc, const QString& marks,
                            const std::function<bool(const QString&)>& numbered)
{
    // 0: no mark; 1: a mark alone, as a heading has it; 2: a mark with the answer after it.
    auto opensAnswer = [&marks](QString s) {
        while (!s.isEmpty() && QStringLiteral("【[（(").contains(s[0]))
            s.remove(0, 1);
        for (int k = 0; k + 4 <= marks.size(); k += 4) {
            if (!s.startsWith(marks.mid(k, 4)))
                continue;
            QString rest = s.mid(4);
            while (!rest.isEmpty() && QStringLiteral("：:，,。 　】]）)").contains(rest[0]))
                rest.remove(0, 1);
            return rest.isEmpty() || QStringLiteral("（([【").contains(rest[0]) ? 1 : 2;
        }
        return 0;
    };
    bool marked = false, questionSince = false;
    int between = 0; // marks met after questions that followed a mark
    for (const word::Paragraph& p : doc.Paragraphs().all()) {
        const QString s = vb::Trim(ParagraphText(p));
        if (const int mark = opensAnswer(s)) {
            if (marked && questionSince && (mark == 2 || ++between >= 2))
                return s.left(20);
            marked = true;
            questionSince = false;
        } else if (marked && numbered(s)) {
            questionSince = true;
        }
    }
    return {};
}

} // namespace

word::Document frmMain::WorkCopy() const
{
    if (basCON::ImportDocName.isEmpty() || !basCON::WordApp)
        return {};
    return basCON::WordApp->Documents().Item(basCON::ImportDocPath);
}

void frmMain::CloseImport()
{
    if (word::Document doc = WorkCopy(); !doc.IsNull())
        doc.Close(word::wdDoNotSaveChanges);
    if (!basCON::ImportDocPath.isEmpty())
        QDir(QFileInfo(basCON::ImportDocPath).absolutePath()).removeRecursively();
    basCON::ImportDocPath.clear();
    basCON::ImportDocName.clear();
}

void frmMain::ImportDocument()
{
    auto& e = Engine();
    if (!e)
        return;
    QString path;
    if (!e->GetDBName(QStringLiteral("DOCDOCX"), path, QStringLiteral("打开导入的分解WORD文档"),
                      forms::hWnd(this), true))
        return;
    basCON::WordApp = e->GETWord();
    if (!basCON::WordApp)
        return;
    // The previous work copy is abandoned unsaved.
    CloseImport();
    const QString name = path.mid(std::max(path.lastIndexOf('\\'), path.lastIndexOf('/')) + 1);
    word::Document doc = basCON::WordApp->Documents().Open(path);
    if (doc.IsNull()) {
        const QString why = basCON::WordApp->LastError();
        e->msGBoxXP(QStringLiteral("不能打开《") + name + QStringLiteral("》") +
                        (why.isEmpty() ? QString() : QStringLiteral("：") + why) +
                        QStringLiteral("。没有导入任何试题，原文档没有改动。"),
                    5, false, QStringLiteral("打开导入文档失败"));
        return;
    }
    // A folder of its own in the temporary folder: no file of the same name there is touched.
    QString temp = e->sTemPath();
    if (temp.isEmpty())
        temp = QDir::tempPath();
    QTemporaryDir folder(QDir(temp).filePath(QStringLiteral("QuilmoTK导入-XXXXXX")));
    folder.setAutoRemove(false);
    const QString copy = folder.isValid() ? QDir(folder.path()).filePath(name) : QString();
    if (copy.isEmpty() || !doc.SaveAs(copy)) {
        doc.Close(word::wdDoNotSaveChanges);
        if (folder.isValid())
            QDir(folder.path()).removeRecursively();
        e->msGBoxXP(QStringLiteral("不能在临时文件夹中保存《") + name +
                        QStringLiteral("》的工作副本，没有导入任何试题！请检查临时文件夹和磁盘空间。"),
                    5, false, QStringLiteral("打开导入文档失败"));
        return;
    }
    basCON::ImportDocName = name;
    basCON::ImportDocPath = doc.FullName();
    basCON::WordApp->Visible(true);
    word::Window window = doc.ActiveWindow();
    window.WindowState(word::wdWindowStateMaximize);
    window.View().Zoom().Percentage(75);
    word::Selection sel = basCON::WordApp->Selection();
    e->DFind(&sel, true);
    basCON::EnumWindows(0);
    const QString tag = vb::Right(name, 3).compare(QStringLiteral("DOC"), Qt::CaseInsensitive) == 0
                            ? vb::Left(name, name.size() - 4)
                            : vb::Left(name, name.size() - 5);
    muuTaoTiS->setTitle(QStringLiteral("保存打开的文档为套题"));
    muuTaoTiS->menuAction()->setData(tag);
    muuTaoTiS->menuAction()->setVisible(true);
}

void frmMain::FormatDocument()
{
    auto& e = Engine();
    if (!e)
        return;
    if (basCON::ImportDocName.isEmpty()) {
        e->msGBoxXP(kNoDocument, 1, false, kNoDocumentTitle);
        return;
    }
    basCON::WordApp = e->GETWord();
    word::Document doc = WorkCopy();
    if (doc.IsNull()) {
        e->msGBoxXP(QStringLiteral("导入的WORD文档《") + basCON::ImportDocName +
                        QStringLiteral("》已经关闭，不能进行格式！请重新导入。"),
                    1, false, kNoDocumentTitle);
        CloseImport();
        return;
    }
    doc.Activate();
    const qbpaper::ScreenHold hold(basCON::WordApp); // many small edits, one redraw
    const QString marks = e->ReadIni(QStringLiteral("试卷"), QStringLiteral("答案标志"), basCON::IniPath);
    const QString seps =
        e->ReadIni(QStringLiteral("自动拖放"), QStringLiteral("文档分离符"), basCON::IniPath);
    auto isSep = [&seps](QChar c) { return !c.isNull() && seps.contains(c); };
    auto numberedText = [&isSep](const QString& s) {
        const int d = DigitRun(s);
        return d >= 1 && isSep(at(s, d));
    };
    const int pieces = static_cast<int>(vb::CInt(marks.size() / 4.0));
    word::Selection sel = basCON::WordApp->Selection();

    // Answers written under each question ("参考答案：B" after each one) cannot be paired with
    // their questions: nothing is changed, and the teacher is told how the answers must stand.
    if (const QString under = AnswerUnderQuestion(doc, marks.left(pieces * 4), numberedText);
        !under.isEmpty()) {
        munTestIn->Item(0)->Checked(false);
        e->msGBoxXP(
            QStringLiteral("文档中的答案写在各题的下面（如“") + under +
                QStringLiteral("”），这样不能分解：全部答案要集中放在全部试题的后面，"
                               "以一个答案标志（如“") +
                marks.left(4) +
                QStringLiteral("”）开头，每条答案以题号开头（如“1．B”）。\n请在WORD中把答案移到试题的后面，"
                               "再点击格式。文档没有改动，没有导入任何试题。"),
            1, false, QStringLiteral("答案没有集中在试题后面"));
        return;
    }

    if (munTestIn->Item(8)->Checked())
        e->picShape(&doc, true);

    // Composite questions: material, then an instruction naming the sub-questions.
    int composites = 0;
    if (e->msGBoxXP(QStringLiteral("选择《确定》具有文科的组合试题，选择《退出》不具有组合试题！"), 1, true,
                    QStringLiteral("打开的文档有组合试题吗？"))) {
        e->WordFind(&sel);
        if (!doc.Content().Text().contains(QStringLiteral("#@"))) {
            for (int i = 1; i <= doc.Paragraphs().Count();) {
                const word::Paragraph p = doc.Paragraphs().Item(i);
                const QString text = ParagraphText(p);
                const int found = text.indexOf(QStringLiteral("回答"));
                if (found < 0 || text.startsWith(QStringLiteral("#&"))) {
                    i += found < 0 ? 1 : 2;
                    continue;
                }
                // The sentence from 回答 to its end.
                int end = found + 2;
                while (end < text.size() && !QStringLiteral("。！？").contains(text[end]))
                    ++end;
                if (end < text.size())
                    ++end;
                const QString s = text.mid(found, end - found);
                QString first, last;
                for (int k = 2; k < s.size();) {
                    const int d = DigitRun(s, k);
                    if (d == 0) {
                        ++k;
                        continue;
                    }
                    (first.isEmpty() ? first : last) = NumberText(s.mid(k, d));
                    k += d;
                    if (!last.isEmpty())
                        break;
                }
                if (first.isEmpty()) {
                    i += 2;
                    continue;
                }
                if (last.isEmpty())
                    last = first;
                const int count = last.toInt() - first.toInt() + 1;
                if (count < 1 || count > 100) {
                    i += 2;
                    continue;
                }
                const int start = p.Range().Start();
                typeColoured(doc, start + found, s.size(),
                             QStringLiteral("回答下列") + QString::number(count) + QStringLiteral("个小题。"),
                             word::wdColorBlue);
                typeColoured(doc, start, 0, "#&" + first + "-" + last + "@", word::wdColorBlue);
                ++composites;
                i += count + 1;
            }
        }
    }

    // Automatic numbering fields become question markers, counted in document order.
    int autonum = 0;
    for (bool more = true; more;) {
        more = false;
        for (word::Field f : doc.Fields().all()) {
            if (f.Type() != 54 && f.Type() != 53)
                continue;
            const int p = f.Result().Start();
            f.Select();
            f.Delete();
            // Only the separator after the number goes, never the question's first word.
            const QString next = doc.Range(p, p + 1).Text();
            const int gone = !next.isEmpty() && (isSep(next[0]) || next[0] == ' ' || next[0] == '\t' ||
                                                 next[0] == u'．' || next[0] == u'、' || next[0] == '.')
                                 ? 1
                                 : 0;
            typeColoured(doc, p, gone, "#&" + QString::number(++autonum) + "@", word::wdColorRed);
            more = true;
            break;
        }
    }

    // The paragraph pass.
    bool answerPart = false, questionSeen = false;
    int body = 0;
    QStringList deleted;
    // The question part ends at an end marker standing in a paragraph of its own before the
    // answer table; false when there is no paragraph before the table to end.
    auto openAnswerPart = [&](const word::Table& t) {
        answerPart = true;
        const int ts = t.Range().Start();
        if (ts <= 0)
            return false;
        doc.Range(ts - 1, ts - 1).InsertAfter(QStringLiteral("\r#&@"));
        return true;
    };
    for (int i = 1; i <= doc.Paragraphs().Count();) {
        const word::Paragraph p = doc.Paragraphs().Item(i);
        const word::Range pr = p.Range();
        const QString raw = ParagraphText(p);
        const QString s = vb::Trim(raw);
        const bool inTable = pr.Information(word::wdWithInTable) == word::True;
        const bool empty = s.isEmpty();
        const int count = doc.Paragraphs().Count();
        auto remove = [&](const QString& why) {
            if (!why.isEmpty())
                deleted << why;
            doc.Paragraphs().Item(i).Range().Delete();
            if (doc.Paragraphs().Count() >= count)
                ++i;
        };

        // The answer mark opens the answer part; the line with the mark is no answer.
        if (!answerPart && !inTable) {
            QString mark;
            for (int k = 0; k < pieces && mark.isEmpty(); ++k)
                if (const QString piece = marks.mid(k * 4, 4); piece.size() == 4 && s.contains(piece))
                    mark = piece;
            if (!mark.isEmpty()) {
                int cut = raw.indexOf(mark) + mark.size();
                while (cut < raw.size() && QStringLiteral("：:，,。 　").contains(raw[cut]))
                    ++cut;
                deleted << vb::Trim(raw.left(cut));
                answerPart = true;
                doc.Range(pr.Start(), pr.Start() + cut)
                    .Text(cut < raw.size() ? QStringLiteral("#&@\r") : "#&@");
                if (i + 1 <= doc.Paragraphs().Count()) {
                    doc.Paragraphs().Item(i + 1).Range().Select();
                    basWGeShi::FormatAnswerLines(basCON::WordApp->Selection());
                }
                i += 1;
                continue;
            }
        }

        // Answer tables.
        if (inTable && (s.startsWith(QStringLiteral("编号")) || s.startsWith(QStringLiteral("题号")) ||
                        IsDigit(at(s, 0)))) {
            const word::Table t = pr.Tables().Item(1);
            auto cell = [&t](int r, int c) {
                return t.Cell(r, c).IsNull() ? QString() : t.Cell(r, c).Range().Text();
            };
            auto letters = [&e](QString x) { return !e->FindABCD(x).isEmpty(); };
            const QString next = ParagraphText(p.Next());
            const bool answers =
                (IsDigit(at(cell(1, 2), 0)) && IsDigit(at(cell(1, 3), 0)) && letters(cell(1, 2)) &&
                 letters(cell(1, 3))) ||
                ((s.startsWith(QStringLiteral("编号")) || s.startsWith(QStringLiteral("题号"))) &&
                 IsDigit(at(next, 0)) && letters(cell(2, 2))) ||
                (letters(cell(2, 2)) && IsDigit(at(cell(1, 2), 0)));
            if (answers) {
                if (!answerPart && openAnswerPart(t))
                    ++i;
                doc.Paragraphs().Item(i).Range().Select();
                basWGeShi::ConvertAnswerTable(basCON::WordApp->Selection());
                ++i;
                continue;
            }
        }

        const int d = DigitRun(s);
        const bool numbered = !inTable && !empty && numberedText(s);
        if (numbered || s.startsWith(QStringLiteral("#&")))
            questionSeen = true;
        // Header lines of the paper: only before the first question.
        if (!questionSeen && !empty) {
            const bool header =
                (s.contains(u'分') && s.contains(QStringLiteral("分钟")) && body <= 2) ||
                (containsAny(s, {u"高三", u"高二", u"高一"}) && body == 0) ||
                (containsAny(s, {u"试题", u"测试题", u"考题", u"试卷", u"考试"}) && body < 4) ||
                (containsAny(s, {u"半期", u"期末"}) && body < 4) ||
                (s.contains(QStringLiteral("姓名")) &&
                 containsAny(s, {u"学号", u"班级", u"座号", u"座位号"})) ||
                (containsAny(s, {u"第Ⅰ卷", u"第Ⅱ卷", u"第Ⅲ卷"}) && body < 4);
            if (header) {
                remove(s);
                continue;
            }
        }
        if (empty && munTestIn->Item(7)->Checked() && !inTable) {
            remove(QString());
            continue;
        }
        // Headings of the answer part, with or without points (those of the question part set
        // the type when splitting): an answer never ends with the next part's heading.
        if (answerPart) {
            const int ti = s.indexOf(u'题') + 1;
            if (ti >= 3 && ti <= 7 && basWGeShi::IsTypeHeading(s, seps)) {
                remove(s);
                continue;
            }
        }
        // Numbered paragraphs: the number, its separator and a points remark become the marker.
        if (numbered) {
            const QString sep = QString(s[d]);
            int j = vb::InStr(raw, sep);
            const QString after = vb::Mid(raw, j + 1, 5);
            int m = vb::InStr(after, QStringLiteral(")"));
            if (m == 0)
                m = vb::InStr(after, QStringLiteral("）"));
            // A remark that ends the paragraph takes the paragraph mark with it: the marker then
            // stands before the next paragraph's text.
            if (m != 0 && vb::Mid(raw, j + m - 1, 1) == QStringLiteral("分"))
                j = vb::RTrim(raw).size() <= j + m && i < doc.Paragraphs().Count() ? j + m + 1 : j + m;
            typeColoured(doc, pr.Start(), j, "#&" + NumberText(s.left(d)) + "@", word::wdColorRed);
            questionSeen = true;
        }
        ++body;
        ++i;
    }

    // The end marker in a paragraph of its own.
    {
        const word::Paragraph last = doc.Paragraphs().Last();
        const word::Range lr = last.Range();
        if (vb::Trim(ParagraphText(last)).isEmpty())
            doc.Range(lr.Start(), lr.Start()).InsertAfter(QStringLiteral("#&@"));
        else
            doc.Range(lr.End() - 1, lr.End() - 1).InsertAfter(QStringLiteral("\r#&@"));
    }
    sel.HomeKey(word::wdStory);

    // What the split will find.
    int questions = 0, answers = 0;
    bool boundary = false;
    for (const word::Paragraph& p : doc.Paragraphs().all()) {
        const QString s = ParagraphText(p);
        if (s.startsWith(QStringLiteral("#&@")))
            boundary = true;
        bool composite = false;
        if (markerNumber(s, nullptr, &composite) && !composite)
            ++(boundary ? answers : questions);
    }
    // Numbered text in text boxes is outside the body, where nothing is split.
    int boxes = 0;
    for (const word::Shape& shape : doc.Shapes().all()) {
        if (shape.Type() != word::msoTextBox)
            continue;
        const QStringList lines = shape.TextFrame().TextRange().Text().split('\r');
        if (std::any_of(lines.begin(), lines.end(),
                        [&numberedText](const QString& l) { return numberedText(vb::Trim(l)); }))
            ++boxes;
    }
    // The box is small: counts there, the deleted lines in the status bar and its tip. Without
    // a question there is nothing to answer: answers are not counted then.
    QString report = QStringLiteral("格式结束：找到试题") + QString::number(questions) + QStringLiteral("道");
    if (composites > 0)
        report += QStringLiteral("（组合试题") + QString::number(composites) + QStringLiteral("组）");
    if (questions > 0) {
        report += QStringLiteral("，答案") + QString::number(answers) + QStringLiteral("条。");
        if (!answerPart)
            report += QStringLiteral("没有找到答案标志，试题将没有答案。");
    } else {
        report += QStringLiteral("。");
    }
    if (boxes > 0 && questions > 0)
        report += QStringLiteral("另有") + QString::number(boxes) +
                  QStringLiteral("个文本框中的试题不在正文中，没有分解。");
    if (!deleted.isEmpty()) {
        report +=
            QStringLiteral("删除标题行") + QString::number(deleted.size()) + QStringLiteral("行，见状态栏。");
        setPanel(2, QStringLiteral("删除的标题行：") + deleted.join(QStringLiteral("｜")));
        if (forms::Panel* p = panel(2))
            p->ToolTipText(QStringLiteral("删除的标题行：\n") + deleted.join('\n'));
    }
    if (questions == 0) {
        e->msGBoxXP(
            report + (boxes > 0 ? QStringLiteral("\n文档的试题写在") + QString::number(boxes) +
                                      QStringLiteral(
                                          "个文本框中，导入只分解文档正文中的文字。请在WORD中把文本框中的"
                                          "文字移到正文中（剪切文本框的文字，粘贴到正文，再删除文本框），"
                                          "再导入。没有导入任何试题。")
                                : QStringLiteral("\n文档中没有可以分解的试题（试题应以“1．”这样的编号开头），"
                                                 "没有导入任何试题。")),
            1, false, QStringLiteral("没有找到试题"));
        CloseImport();
        return;
    }
    // Set only now: a format that stopped half way does not count as done.
    munTestIn->Item(0)->Checked(true);
    e->msGBoxXP(report, 1, false, QStringLiteral("格式结束"));
}
