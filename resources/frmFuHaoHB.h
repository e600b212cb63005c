#pragma once
// 插入符号: a palette of special characters on tabs, from the settings section 常用符号;
// a click puts the character, in its tab's font, into the word processor or onto the slide.
#include "platform/forms/form.h"

#include <QList>
#include <QPushButton>
#include <QRect>
#include <functional>
#include <memory>

class QTabBar;
namespace present {
class Application;
}

class frmFuHaoHB : public forms::Form
{
    Q_OBJECT
public:
    static frmFuHaoHB* Load(QWidget* owner = nullptr);
    static frmFuHaoHB* loaded();
    static void UnloadWindow();
    // Where a symbol goes: the drawing board's toggle (true: the word processor) and its
    // presentation program.
    static std::function<bool()> TargetIsWord;
    static std::function<std::shared_ptr<present::Application>()> Presentation;

    QTabBar* TabStrip1;
    QList<QPushButton*> coMfh; // item 0 is the template

    void TabStrip1_Click();
    void FillSymbols(const QString& fontName);
    void coMfh_Click(int Index);
    // The font a tab shows and inserts its characters in.
    static QString TabFont(const QString& caption);
    // Button i of a tab, in twips, from the template's place and size.
    static QRect ButtonRect(int i, const QRect& templ);
    // The window's height in twips for a tab of m characters.
    static int WindowHeight(int m, int buttonHeight, int tabTop, int tabHeight);
    // What the last insertion failed at, for the tests; empty after success.
    QString lastError;

private:
    explicit frmFuHaoHB(QWidget* owner);
    void Form_Load();
    bool insertIntoWord(const QString& c, const QString& font);
    bool insertOntoSlide(const QString& c, const QString& font);
};
