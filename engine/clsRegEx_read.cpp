// Reading a paper back: its questions with their types and scores, and its paragraph indents.
#include "engine/clsRegEx_impl.h"
#include "engine/paper_text.h"
#include "platform/word/word.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The item marker, wherever it stands in the paragraph, however long its number.
const QRegularExpression& marker()
{
    static const QRegularExpression re(QStringLiteral("@([^)@\\r]*)\\)"));
    return re;
}

// A heading written by the paper members: its text starts with a numeral and "、", and its
// paragraph holds the numbering field, so numbered sub-questions inside a question are none.
bool isHeading(const word::Paragraph& p, const QString& text)
{
    if (qbpaper::headingType(text).isNull())
        return false;
    for (const word::Field& f : p.Range().Fields().all())
        if (f.Type() == word::wdFieldAutoNum)
            return true;
    return false;
}

} // namespace

word::Document clsRegEx::openPaper()
{
    word::Application* app = GETWord();
    const QString path = paperPath(QString());
    if (!app || path.isEmpty())
        return {};
    for (word::Document d : app->Documents().all())
        if (d.FullName() == path) {
            d.Activate();
            d.ActiveWindow().View().ShowHiddenText(true);
            app->Selection().HomeKey(word::wdStory);
            return d;
        }
    // The callers say so, once, in their own words.
    return {};
}

bool clsRegEx::TaKeAnSer(StringTable& mTIDstr)
{
    const word::Document doc = openPaper();
    if (doc.IsNull())
        return false;
    const std::vector<word::Paragraph> paragraphs = doc.Paragraphs().all();
    QStringList texts;
    int markers = 0;
    for (const word::Paragraph& p : paragraphs) {
        texts << p.Range().Text();
        markers += marker().match(texts.last()).hasMatch();
    }
    mTIDstr = StringTable(markers + 1, QStringList{QString(), QString(), QString()});

    static const QRegularExpression score(QStringLiteral("每小题\\s*(\\d+(?:\\.\\d+)?)\\s*分"));
    QString currentScore, currentType;
    int k = 0, skipped = 0;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const QString& t = texts[i];
        if (isHeading(paragraphs[i], t)) {
            const QRegularExpressionMatch m = score.match(t);
            if (!m.hasMatch() || qbpaper::headingType(t).isEmpty()) {
                ++skipped; // its questions keep the type before it rather than a wrong one
                continue;
            }
            currentScore = m.captured(1);
            currentType = qbpaper::headingType(t);
        } else if (const QRegularExpressionMatch m = marker().match(t); m.hasMatch()) {
            const int32_t id = qbpaper::plainNumber(m.captured(1));
            if (id <= 0) {
                ++skipped;
                continue;
            }
            mTIDstr[k++] = QStringList{QString::number(id), currentScore, currentType};
        }
    }
    if (skipped > 0)
        msGBoxXP(QStringLiteral("读试卷时跳过了 %1 个格式不对的题型标题或题目标记。").arg(skipped), 4, false,
                 QString());
    return k > 0;
}

bool clsRegEx::readPaper(StringTable& rows, const QString& forWhat)
{
    if (TaKeAnSer(rows))
        return true;
    const QString name = ActivWordFile_ + FileKzm_;
    bool open = false;
    if (word::Application* app = GETWord())
        for (word::Document d : app->Documents().all())
            open = open || QFileInfo(d.FullName()).fileName() == name;
    msGBoxXP(open ? QStringLiteral("试卷《") + name + QStringLiteral("》中没有找到题目，无法生成") + forWhat +
                        QStringLiteral("。")
                  : QStringLiteral("你没有打开——") + name,
             4, false, QString());
    return false;
}

bool clsRegEx::TaKuParagraph(bool BloType)
{
    const word::Document doc = openPaper();
    if (doc.IsNull())
        return false;
    for (word::Paragraph p : doc.Paragraphs().all()) {
        const QString t = p.Range().Text();
        p.Reset();
        word::ParagraphFormat f = p.Format();
        f.Alignment(word::wdAlignParagraphLeft);
        if (isHeading(p, t) || marker().match(t).hasMatch()) {
            f.CharacterUnitLeftIndent(0);
            f.CharacterUnitFirstLineIndent(BloType ? 2 : -2);
        } else {
            f.FirstLineIndent(0);
            f.CharacterUnitLeftIndent(0);
            f.CharacterUnitFirstLineIndent(p.Range().Information(word::wdWithInTable) ? 0 : 2);
        }
    }
    return true;
}
