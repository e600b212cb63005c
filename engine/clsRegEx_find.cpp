// The text clean-up of documents (line breaks, hyphens, white space, the body format) and the
// guided replacement of a composite question's wording by 回答.
#include "engine/clsRegEx_impl.h"
#include "platform/word/word.h"

#include <algorithm>
#include <vector>

namespace {

// White space as Word's ^w sees it.
bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

// Chinese, Japanese and Korean letters and their punctuation, full-width forms included: text
// that is written without spaces between its characters.
bool isCjk(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Latin letters and digits, full width too: words and numbers that a space keeps apart.
bool isLatinOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x80 && c.isLetterOrNumber()) || (u >= 0xFF10 && u <= 0xFF19) ||
           (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
}

// Chinese text: what is written without spaces between its characters.
bool isChinese(QChar c)
{
    return isCjk(c) && !isLatinOrDigit(c);
}

// The blank of an answer bracket, （    ）, is where the student writes.
bool isAnswerBlank(QChar left, QChar right)
{
    static const QString open = QStringLiteral("（([［【"), close = QStringLiteral("）)]］】");
    const qsizetype i = open.indexOf(left);
    return i >= 0 && close.indexOf(right) == i;
}

struct Char
{
    int pos;
    QChar c;
    bool inField; // part of a field's result: the field renders it, nobody edits it
};

// The characters of a paragraph as the text shows them, without its mark. `text` is the
// paragraph's text; `fields` the results of the fields in or around it.
std::vector<Char> paragraphChars(const word::Document& doc, const word::Range& r, const QString& text,
                                 const std::vector<std::pair<int, int>>& fields)
{
    std::vector<Char> out;
    const int start = r.Start(), end = r.End() - 1;
    const auto inField = [&](int i) {
        return std::any_of(fields.begin(), fields.end(),
                           [i](const auto& f) { return i >= f.first && i < f.second; });
    };
    // Where every character shows as one, the text stands position for position.
    qsizetype shown = text.size();
    while (shown > 0 && (text[shown - 1] == u'\r' || text[shown - 1] == u'\a'))
        --shown;
    if (shown == end - start) {
        out.reserve(size_t(shown));
        for (int i = start; i < end; ++i)
            out.push_back({i, text[i - start], inField(i)});
        return out;
    }
    for (int i = start; i < end; ++i) {
        const QString t = doc.Range(i, i + 1).Text();
        if (!t.isEmpty())
            out.push_back({i, t[0], inField(i)});
        else if (inField(i))
            out.push_back({i, QChar(1), true}); // a drawn result stands like an object
        // else hidden text the window does not show: the text runs on across it
    }
    return out;
}

// One change to the text: [start, end) becomes `with`.
struct Edit
{
    int start, end;
    QString with;
};

// Deletes the document positions of chars[from, to), joined into spans, last first.
void deleteChars(std::vector<Edit>& edits, const std::vector<Char>& chars, size_t from, size_t to)
{
    while (to > from) {
        size_t first = to - 1;
        while (first > from && chars[first - 1].pos == chars[first].pos - 1)
            --first;
        edits.push_back({chars[first].pos, chars[to - 1].pos + 1, QString()});
        to = first;
    }
}

// The changes to a paragraph's white space, last first.
void whiteSpaceEdits(std::vector<Edit>& edits, const std::vector<Char>& chars)
{
    size_t b = chars.size();
    while (b > 0) {
        if (!isWhite(chars[b - 1].c) || chars[b - 1].inField) {
            --b;
            continue;
        }
        size_t a = b - 1;
        while (a > 0 && isWhite(chars[a - 1].c) && !chars[a - 1].inField)
            --a;
        const bool atEnd = a == 0 || b == chars.size();
        const QChar left = atEnd ? QChar() : chars[a - 1].c, right = atEnd ? QChar() : chars[b].c;
        // An option label ("B." "B．" "B、") keeps its text at a distance as a letter does.
        const bool label = !atEnd && QStringLiteral(".．、").contains(left) && a >= 2 &&
                           isLatinOrDigit(chars[a - 2].c) && !chars[a - 2].c.isDigit() &&
                           (a == 2 || !isLatinOrDigit(chars[a - 3].c));
        const bool apart = isLatinOrDigit(left) || isLatinOrDigit(right) || label;
        if (atEnd || (!isAnswerBlank(left, right) && !apart && (isChinese(left) || isChinese(right)))) {
            deleteChars(edits, chars, a, b);
        } else if (!isAnswerBlank(left, right) && (b - a > 1 || chars[a].c == u'\t')) {
            deleteChars(edits, chars, a + 1, b);
            edits.push_back({chars[a].pos, chars[a].pos + 1, QStringLiteral(" ")});
        }
        b = a;
    }
}

// White space goes where it only spaces out Chinese text or ends a paragraph; where a Latin
// letter, a digit or an option label meets other text, as in English words, formulas and
// options written on one line, one space stays.
void tidyWhiteSpace(const word::Document& doc, int start, int end)
{
    if (end <= start)
        return;
    // Everything is read before anything changes, and the changes go from the end, so that
    // each applies where it was found and no read waits for the document to settle again.
    // Every paragraph handle is gone before the edits: the document moves each live position
    // at every change.
    std::vector<Edit> edits;
    {
        const std::vector<word::Paragraph> paragraphs = doc.Range(start, end).Paragraphs().all();
        if (paragraphs.empty())
            return;
        // The fields' results, asked for once for the whole paragraphs.
        std::vector<std::pair<int, int>> fields;
        for (const word::Field& f :
             doc.Range(paragraphs.front().Range().Start(), paragraphs.back().Range().End()).Fields().all()) {
            const word::Range res = f.Result();
            fields.emplace_back(res.Start(), res.End());
        }
        for (auto p = paragraphs.rbegin(); p != paragraphs.rend(); ++p) {
            const word::Range r = p->Range();
            const QString text = r.Text();
            if (!std::any_of(text.begin(), text.end(), isWhite))
                continue;
            std::vector<std::pair<int, int>> near;
            for (const auto& f : fields)
                if (f.second > r.Start() && f.first < r.End())
                    near.push_back(f);
            whiteSpaceEdits(edits, paragraphChars(doc, r, text, near));
        }
    }
    for (const Edit& e : edits) {
        word::Range r = doc.Range(e.start, e.end);
        if (e.with.isEmpty())
            r.Delete();
        else
            r.Text(e.with);
    }
}

void replaceAll(word::Selection& sel, const QString& what, const QString& with)
{
    sel.Find().Execute({.FindText = what,
                        .Forward = true,
                        .Wrap = word::wdFindContinue,
                        .ReplaceWith = with,
                        .Replace = word::wdReplaceAll});
}

// From the third paragraph, past the two title lines of a generated document, to the end.
void selectBody(word::Selection& sel, const word::Document& doc)
{
    const word::Paragraphs ps = doc.Paragraphs();
    if (ps.Count() >= 3)
        sel.SetRange(ps.Item(3).Range().Start(), doc.Content().End());
}

bool isDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

} // namespace

bool clsRegEx::DFind(word::Selection* SeleObj, bool bloFind)
{
    if (!SeleObj || SeleObj->IsNull())
        return false;
    word::Selection& sel = *SeleObj;
    // Word has one selection, in the active document: the selection's document is that one.
    const word::Document doc = sel.Document();
    if (bloFind) {
        sel.WholeStory();
        sel.Font().Name(QStringLiteral("宋体"));
        sel.Font().Size(10.5);
        sel.Document().ConvertNumbersToText();
    } else {
        selectBody(sel, doc);
    }

    replaceAll(sel, QStringLiteral("^l"), QStringLiteral("^p"));
    replaceAll(sel, QStringLiteral("^-"), QString());
    tidyWhiteSpace(doc, sel.Start(), sel.End());

    word::ParagraphFormat f = sel.ParagraphFormat();
    f.LeftIndent(word::Application::CentimetersToPoints(0));
    f.RightIndent(word::Application::CentimetersToPoints(0));
    f.SpaceBefore(0);
    f.SpaceBeforeAuto(false);
    f.SpaceAfter(0);
    f.SpaceAfterAuto(false);
    f.LineSpacingRule(word::wdLineSpaceSingle);
    f.Alignment(word::wdAlignParagraphLeft);
    f.FirstLineIndent(word::Application::CentimetersToPoints(0.35));
    f.CharacterUnitLeftIndent(0);
    f.CharacterUnitRightIndent(0);
    f.CharacterUnitFirstLineIndent(2);
    f.LineUnitBefore(0);
    f.LineUnitAfter(0);

    for (word::Table t : doc.Tables().all()) {
        if (!t.Select())
            continue;
        sel.ParagraphFormat().FirstLineIndent(0);
        sel.ParagraphFormat().CharacterUnitFirstLineIndent(0);
    }
    doc.ActiveWindow().View().ShowObjectAnchors(true);
    sel.HomeKey(word::wdStory);
    return false;
}

bool clsRegEx::WordFind(word::Selection* SeleObj)
{
    if (!SeleObj || SeleObj->IsNull())
        return false;
    word::Selection& sel = *SeleObj;
    const word::Document doc = sel.Document();
    selectBody(sel, doc);
    replaceAll(sel, QStringLiteral("^l"), QStringLiteral("^p"));

    for (;;) {
        const QString word = InputBoxXP(QStringLiteral("请输入要查找的文字,替换成格式默认《回答》"),
                                        QStringLiteral("请输入要查找的文字！"), QStringLiteral("完成"), true);
        if (word.isEmpty())
            break; // the teacher left, or has no word to look for
        // The word as typed: a caret is a character here, not one of Word's special codes.
        const QString findText = QString(word).replace(u'^', QStringLiteral("^^"));
        const QString title = QStringLiteral("替换《") + word + QStringLiteral("》为格式标准的《回答》");

        // The search goes round the document once: it ends where it began, which a range
        // keeps track of across the replacements.
        const word::Range origin = doc.Range(sel.Start(), sel.Start());
        int last = -1;
        bool wrapped = false;
        for (int guard = doc.Content().End() + 1; guard > 0; --guard) {
            if (!sel.Find().Execute({.FindText = findText, .Forward = true, .Format = true}))
                break;
            const int at = sel.Start();
            if (at < origin.Start() || (last >= 0 && at <= last))
                wrapped = true;
            if (wrapped && at >= origin.Start())
                break;
            last = at;
            sel.MoveRight(word::wdSentence, 1, word::wdExtend);
            const QString sentence = sel.Text();
            // Only a word followed directly by the sub-question numbers, as in 完成6～9题.
            if (msGBoxXP(sentence, 4, true, title) && sentence.size() > word.size() &&
                isDigit(sentence[word.size()])) {
                sel.Find().Replacement().Text(QStringLiteral("回答"));
                sel.Find().Execute({.Replace = word::wdReplaceOne});
            }
            sel.Move(word::wdWord, 1);
        }
        if (!msGBoxXP(QStringLiteral("还需要继续进行查找替换吗？"), 4, true,
                      QStringLiteral("查找替换还要继续吗？")))
            break;
    }
    sel.HomeKey(word::wdStory);
    return false;
}
