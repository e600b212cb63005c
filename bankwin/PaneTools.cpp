#include "bankwin/PaneTools.h"

#include "platform/word/view.h"
#include "platform/word/word.h"

#include <cmath>

namespace bankwin {

namespace {

// Word's own pictures move between inline and floating only in the document of a pane.
word::Document paneDocument(word::DocumentPane* pane)
{
    if (!pane)
        return {};
    word::Document doc = pane->object();
    if (!doc.IsNull())
        doc.Activate();
    return doc;
}

void centreInlinePicture(_clsRegEx& e, word::Application*& wordObj)
{
    if (!wordObj)
        wordObj = e.GETWord();
    if (!wordObj)
        return;
    word::Selection s = wordObj->Selection();
    if (s.IsNull() || s.InlineShapes().Count() == 0) {
        e.msGBoxXP(QStringLiteral("请先选定要居中的嵌入图片！"), 1, false, QString());
        return;
    }
    const double height = s.InlineShapes().Item(1).Height();
    s.Font().Position(static_cast<int>(std::lround(5 - height / 2)));
}

void floatToInline(word::DocumentPane* pane, _clsRegEx& e)
{
    word::Document doc = paneDocument(pane);
    word::Application* app = e.GETWord();
    if (doc.IsNull() || !app)
        return;
    word::Selection s = app->Selection();
    if (!s.IsNull() && s.Type() == word::wdSelectionShape && s.ShapeRange().Count() > 0) {
        s.ShapeRange().Item(1).ConvertToInlineShape();
        return;
    }
    word::Shapes shapes = doc.Shapes();
    for (int i = shapes.Count(); i >= 1; --i) {
        word::Shape shape = shapes.Item(i);
        if (shape.Type() == 7 || shape.Type() == 13)
            shape.ConvertToInlineShape();
    }
}

void eqField(word::DocumentPane* pane, _clsRegEx& e, const QString& item, const QString& prompt,
             const QString& title)
{
    const QString v = e.InputBoxXP(prompt, title, QStringLiteral("2-3"), true);
    const qsizetype p = v.indexOf(QChar('-'));
    if (!pane)
        return;
    if (p > 0 && pane->OLEType() == 1) {
        e.WordUndo(4, item, v.left(p), v.mid(p + 1), pane);
        pane->Update();
    } else {
        e.msGBoxXP(QStringLiteral("请输入合法的数值！"), 1, false,
                   QStringLiteral("提示：数值输入方法是“1-2”"));
    }
}

// Ctrl+Shift+= and Ctrl+= in Word: the selection's superscript or subscript switched.
void script(word::DocumentPane* pane, _clsRegEx& e, bool super)
{
    word::Document doc = paneDocument(pane);
    word::Application* app = e.GETWord();
    if (doc.IsNull() || !app)
        return;
    word::Font f = app->Selection().Font();
    if (super)
        f.Superscript(f.Superscript() ? word::False : word::True);
    else
        f.Subscript(f.Subscript() ? word::False : word::True);
}

} // namespace

bool PaneTool(const QString& t, word::DocumentPane* pane, _clsRegEx& e, word::Application*& wordObj)
{
    static const QStringList onPane = {QStringLiteral("嵌入转环绕"), QStringLiteral("环绕转嵌入"),
                                       QStringLiteral("插入编号域"), QStringLiteral("定义分式"),
                                       QStringLiteral("定义根式"),   QStringLiteral("定义上下标"),
                                       QStringLiteral("撤销"),       QStringLiteral("恢复"),
                                       QStringLiteral("上标"),       QStringLiteral("下标")};
    // Said before anything is asked: numbers typed for no pane would be lost.
    if (onPane.contains(t) && (!pane || pane->OLEType() != word::DocumentPane::OLEEmbedded)) {
        e.msGBoxXP(pane ? QStringLiteral("这个窗口中没有文档，不能使用《") + t + QStringLiteral("》！")
                        : QStringLiteral("请先点击内容或答案窗口，再使用《") + t + QStringLiteral("》！"),
                   1, false, QString());
        return true;
    }
    if (t == QStringLiteral("嵌入转居中")) {
        centreInlinePicture(e, wordObj);
    } else if (t == QStringLiteral("嵌入转环绕")) {
        word::Document doc = paneDocument(pane);
        if (!doc.IsNull())
            e.picShape(&doc, true);
    } else if (t == QStringLiteral("环绕转嵌入")) {
        floatToInline(pane, e);
    } else if (t == QStringLiteral("插入编号域")) {
        word::Document doc = paneDocument(pane);
        word::Application* app = e.GETWord();
        if (!doc.IsNull() && app) {
            word::Selection s = app->Selection();
            s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("LISTNUM LegalDefault"), false);
        }
    } else if (t == QStringLiteral("定义分式")) {
        eqField(pane, e, t, QStringLiteral("请输入分子与分母！"),
                QStringLiteral("分子与分母的输入方法是2-3"));
    } else if (t == QStringLiteral("定义根式")) {
        eqField(pane, e, t, QStringLiteral("请输入根式的值！"), QStringLiteral("根式值的输入方法是2-3"));
    } else if (t == QStringLiteral("定义上下标")) {
        eqField(pane, e, t, QStringLiteral("请输入上下标！"), QStringLiteral("上下标的输入方法是2-3"));
    } else if (t == QStringLiteral("撤销") || t == QStringLiteral("恢复")) {
        if (pane)
            e.WordUndo(t == QStringLiteral("撤销") ? 1 : 2, QString(), QString(), QString(), pane);
    } else if (t == QStringLiteral("上标") || t == QStringLiteral("下标")) {
        script(pane, e, t == QStringLiteral("上标"));
    } else {
        return false;
    }
    return true;
}

} // namespace bankwin
