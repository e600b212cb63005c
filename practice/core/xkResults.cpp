#include "practice/core/xkResults.h"

#include "platform/ado/sql.h"

#include <QSet>

namespace xk {

QString CorrectCaption(const QString& letters)
{
    return QStringLiteral("正确答案是：") + letters;
}

QString GivenCaption(const QString& letters)
{
    return QStringLiteral("你的答案是：") + letters;
}

QString LettersOf(const QString& caption)
{
    return caption.mid(CaptionPrefixLength);
}

namespace {

QSet<QChar> letterSet(const QString& s)
{
    QSet<QChar> set;
    for (QChar c : s) {
        // Full-width letters are the same choice as their ASCII forms.
        if (c.unicode() >= u'Ａ' && c.unicode() <= u'Ｚ')
            c = QChar(c.unicode() - u'Ａ' + u'A');
        else if (c.unicode() >= u'ａ' && c.unicode() <= u'ｚ')
            c = QChar(c.unicode() - u'ａ' + u'A');
        if (!c.isSpace())
            set.insert(c.toUpper());
    }
    return set;
}

} // namespace

bool SameLetters(const QString& correct, const QString& given)
{
    return letterSet(correct) == letterSet(given);
}

QList<int32_t> WrongQuestions(const QList<ResultPair>& pairs)
{
    QList<int32_t> wrong;
    for (const ResultPair& p : pairs)
        if (p.question > 0 && !p.right() && !wrong.contains(p.question))
            wrong << p.question;
    return wrong;
}

QString RedoQuery(const QList<int32_t>& questions)
{
    QStringList conditions;
    for (int32_t q : questions)
        conditions << QStringLiteral(" 编号=") + sql::number(qint64(q));
    if (conditions.isEmpty())
        return QString();
    return QStringLiteral("select * from 文件表 where ") + conditions.join(QStringLiteral(" or"));
}

TestScore ScoreTest(const QList<ResultPair>& pairs, int subQuestions)
{
    TestScore s;
    for (const ResultPair& p : pairs) {
        if (p.question <= 0)
            continue;
        ++s.answered;
        if (p.right())
            ++s.right;
    }
    s.total = std::max(subQuestions, s.answered);
    s.percent = s.total > 0 ? static_cast<int>(qint64(s.right) * 100 / s.total) : 0;
    return s;
}

QString GradeText(const TestScore& score)
{
    if (score.answered == 0)
        return QStringLiteral("本次测试未作答，成绩为0分！");
    if (score.percent >= 86)
        return QStringLiteral("成绩优秀,需继续保持");
    if (score.percent >= 61)
        return QStringLiteral("成绩良好,还需继续努力");
    return QStringLiteral("成绩有点不好喔,需多多练习！");
}

QString ScoreText(const TestScore& score)
{
    return QStringLiteral("测试成绩：%1分（共%2小题，作答%3小题，答对%4小题）")
        .arg(score.percent)
        .arg(score.total)
        .arg(score.answered)
        .arg(score.right);
}

int SubQuestionCount(const QString& storedAnswer)
{
    const QString a = storedAnswer.trimmed();
    if (!a.startsWith(QChar('@')))
        return 1;
    return static_cast<int>(a.mid(1).split(QChar('@')).size());
}

QString SubmitRefusal(const QStringList& values, const QList<bool>& enabled, int index)
{
    for (int k = 0; k <= index && k < values.size(); ++k) {
        if (values[k].isEmpty())
            return QStringLiteral("第%1小题没有勾选，不能提交答案！").arg(k + 1);
        if (k != index && k < enabled.size() && enabled[k])
            return QStringLiteral("第%1小题没有提交答案，请先提交前面的答案！").arg(k + 1);
    }
    return QString();
}

QString MoveOnRefusal(bool answeredEarlier, const QList<bool>& enabled)
{
    if (answeredEarlier)
        return QString();
    for (int i = 0; i < enabled.size(); ++i) {
        if (!enabled[i])
            continue;
        if (enabled.size() == 1)
            return QStringLiteral("没有提交答案，不能再向下！");
        return QString::number(i + 1) + QStringLiteral("小题没有提交答案，不能再向下！");
    }
    return QString();
}

int ReusedPair(const QList<bool>& ofQuestion, int index)
{
    int before = 0;
    for (int i = 0; i < ofQuestion.size(); ++i) {
        if (!ofQuestion[i])
            continue;
        if (before == index)
            return i;
        ++before;
    }
    return -1;
}

QString PairTooltip(int listPosition, int buttons, int index)
{
    QString t = QStringLiteral("第%1题").arg(listPosition);
    if (buttons != 1)
        t += QStringLiteral("第%1小题").arg(index + 1);
    return t + QStringLiteral("答案");
}

QString AnswerBarTooltip(const QStringList& values)
{
    QString t;
    for (int k = 0; k < values.size(); ++k)
        t += QStringLiteral("第%1题答案").arg(k + 1) + values[k] + QStringLiteral("：");
    return t;
}

} // namespace xk
