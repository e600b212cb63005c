#pragma once
// The student's window on a bank made from the template, and the clicks a student makes.
#include "practice/tests/practice_fixture.h"

#include <QList>
#include <QStringList>

class frmMainXK;
namespace forms {
class Button;
class ListItem;
class Node;
} // namespace forms

namespace xktest {

// The shared box engine, also keeping the preset text of each input box and counting
// compositions.
class XkEngine : public BoxEngine
{
public:
    using BoxEngine::BoxEngine;

    QStringList proposed; // preset texts of the input boxes, in order
    int tikuOutCalls = 0;

    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override;
    void TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr, int16_t mData) override;
    // The texts of the boxes shown so far, and forgets them.
    QStringList takeShown();
};

class XkWindowTest : public PracticeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The bank: chapters 第一节 and 第二节, the part-I type 选择题 and 填空题, abilities 识记 and
    // 理解. Questions as (chapter, type, ability, stored answer) rows; 编号 counts from 1.
    struct Question
    {
        const char *chapter, *type, *ability, *answer;
    };
    void fillBank(const QList<Question>& questions);
    // The questions SetUp stores before it opens the window.
    virtual QList<Question> questions() const = 0;
    // Opens the bank as the chooser does and shows the window (the chapter tab selected).
    frmMainXK* openWindow();
    // Lists the questions as a tree click would.
    void listQuestions(const QString& where = {});

    // The section of that name, its chapters expanded first.
    forms::Node* leaf(const QString& text);
    forms::Button* button(const QString& caption) const;
    // Real clicks: a toolbar button, a letter of answer box `box`, a submit button, the question
    // pane's upper or lower zone.
    void click(const QString& caption);
    void tick(int box, const QString& letters);
    void submit(int index);
    void paneClick(bool upper);
    // The checkbox of a list row or tree node, as the student ticks it.
    void check(forms::ListItem* row, bool on);
    void check(forms::Node* node, bool on);
    // Captions of the recorded pairs: "正确答案是：A/你的答案是：B".
    QStringList pairs() const;

    XkEngine* xe = nullptr;
    frmMainXK* w = nullptr;
    QString bank;
};

} // namespace xktest
