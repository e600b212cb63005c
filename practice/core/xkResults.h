#pragma once
// What a practice or test run records and concludes: the result pairs, the right-or-wrong
// rule, the score and grade of a test, the redo query and the rules of submitting and moving on.
// Plain values, so the window maps its labels and buttons onto them.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace xk {

// Both captions of a pair begin with a six-character prefix; the letters follow it.
inline constexpr int CaptionPrefixLength = 6;
QString CorrectCaption(const QString& letters); // 正确答案是：AB
QString GivenCaption(const QString& letters);   // 你的答案是：AB
QString LettersOf(const QString& caption);

// The ticked letters are right when they are the correct letters, in any order: a box is
// ticked letter by letter, so the order of the ticks says nothing.
bool SameLetters(const QString& correct, const QString& given);

// One recorded sub-question answer.
struct ResultPair
{
    QString correct, given; // letters only
    int32_t question = 0;   // the question's 编号
    bool right() const { return SameLetters(correct, given); }
};

// The questions answered wrongly at least once, in the order of their first wrong answer.
QList<int32_t> WrongQuestions(const QList<ResultPair>& pairs);
// The list query of the redo: "select * from 文件表 where  编号=3 or 编号=9"; "" when none was
// wrong.
QString RedoQuery(const QList<int32_t>& questions);

// The score of a test over every sub-question that could be answered, so an unanswered one
// counts as wrong.
struct TestScore
{
    int right = 0, answered = 0, total = 0;
    int percent = 0; // right × 100 / total, rounded down
};
TestScore ScoreTest(const QList<ResultPair>& pairs, int subQuestions);
// The grade message; a test with nothing answered says so instead of grading.
QString GradeText(const TestScore& score);
// Status text with the score.
QString ScoreText(const TestScore& score);

// How many answer boxes the engine lays out for a stored answer text ("@A@BC@D" has three).
int SubQuestionCount(const QString& storedAnswer);

// Why sub-question `index` cannot be submitted yet ("" when it can): `values` are the answer
// boxes' ticked letters, `enabled` whether each submit button can still be pressed.
QString SubmitRefusal(const QStringList& values, const QList<bool>& enabled, int index);
// Why the student may not move on from a part-I question ("" when they may): `answeredEarlier`
// says the question had pairs of this run when it was loaded (shown red), `enabled` as above.
QString MoveOnRefusal(bool answeredEarlier, const QList<bool>& enabled);
// The pair a repeated submission of sub-question `index` overwrites: the pair with exactly
// `index` pairs of the same question before it, -1 when there is none. `ofQuestion` marks
// the pairs of the question on screen, in pair order.
int ReusedPair(const QList<bool>& ofQuestion, int index);
// 第3题第2小题答案 (the sub-question left out when the question has one submit button).
QString PairTooltip(int listPosition, int buttons, int index);
// 第1题答案A：第2题答案BD：
QString AnswerBarTooltip(const QStringList& values);

} // namespace xk
