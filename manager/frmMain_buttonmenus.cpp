// The button menus of 格式, 整理 and 公式: the answer table and mark at Word's selection, the
// import help page, pictures inline or floating, the numbering field, EQ fields, undo and redo,
// and super- and subscript on the active pane's selection.
#include "manager/basCON.h"
#include "manager/basWGeShi.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/win/process.h"
#include "platform/word/shapedata.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <cmath>

namespace {

// Word's current selection: the one of the document Word has active.
word::Selection wordSelection(_clsRegEx& e)
{
    word::Application* app = basCON::WordApp ? basCON::WordApp : e.GETWord();
    return app ? app->Selection() : word::Selection();
}

} // namespace

int frmMain::ActivePane() const
{
    for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
        for (int k = 1; k <= 2; ++k)
            if (f == OLE(k))
                return k;
    return 0;
}

void frmMain::AddButtonMenuCommands()
{
    // The document of the active pane, made Word's active one; null when no pane is active.
    const auto paneDocument = [this]() -> word::Document {
        const int k = ActivePane();
        if (k == 0 || OLE(k)->OLEType() == word::DocumentPane::OLENone)
            return {};
        word::Document d = OLE(k)->object();
        d.Activate();
        return d;
    };
    const auto refresh = [this] {
        if (const int k = ActivePane())
            OLE(k)->Update();
    };
    const auto eqField = [this](const QString& kind, const QString& label, const QString& title) {
        return [this, kind, label, title] {
            auto& e = Engine();
            if (!e)
                return;
            const int k = ActivePane();
            const QString answer = e->InputBoxXP(label, title, QStringLiteral("2-3"), true);
            if (k == 0)
                return;
            const int p = static_cast<int>(answer.indexOf('-'));
            if (p >= 0 && OLE(k)->OLEType() == word::DocumentPane::OLEEmbedded) {
                e->WordUndo(4, kind, answer.left(p), answer.mid(p + 1), OLE(k));
                OLE(k)->Update();
            } else {
                e->msGBoxXP(QStringLiteral("请输入合法的数值！"), 1, false,
                            QStringLiteral("提示：数值输入方法是“1-2”"));
            }
        };
    };
    const auto undo = [this](int16_t index) {
        return [this, index] {
            if (auto& e = Engine()) {
                const int k = ActivePane();
                e->WordUndo(index, QString(), QString(), QString(), k ? OLE(k) : nullptr);
            }
        };
    };
    // Word's shortcut toggles the script: on when the selection is not all raised (lowered) yet.
    const auto script = [paneDocument, refresh](bool super) {
        return [paneDocument, refresh, super] {
            const word::Document d = paneDocument();
            if (d.IsNull())
                return;
            word::Font f = word::Selection(d.impl()).Font();
            if (super)
                f.Superscript(f.Superscript() == word::True ? word::False : word::True);
            else
                f.Subscript(f.Subscript() == word::True ? word::False : word::True);
            refresh();
        };
    };

    ButtonMenuCommands = {
        {QStringLiteral("表格答案转化"),
         [this] {
             auto& e = Engine();
             if (!e)
                 return;
             const word::Selection s = wordSelection(*e);
             if (s.IsNull() || !s.Information(word::wdWithInTable)) {
                 e->msGBoxXP(QStringLiteral("请将鼠标放置到表格当中，然后再进行转化！"), 4, false, QString());
                 return;
             }
             basWGeShi::ConvertAnswerTable(s);
         }},
        {QStringLiteral("插入答案标志"),
         [this] {
             auto& e = Engine();
             if (!e)
                 return;
             word::Selection s = wordSelection(*e);
             if (s.IsNull())
                 return;
             s.Font().Color(255);
             s.TypeText(QStringLiteral("参考答案"));
         }},
        {QStringLiteral("试题导入帮助"), [this] { OpenImportHelp(); }},
        {QStringLiteral("嵌入转居中"),
         [this] {
             auto& e = Engine();
             if (!e)
                 return;
             word::Selection s = wordSelection(*e);
             if (s.IsNull() || s.InlineShapes().Count() == 0) {
                 setPanel(2, QStringLiteral("请先选定含有嵌入图形的文字，再进行居中！"));
                 return;
             }
             const double h = s.InlineShapes().Item(1).Height();
             s.Font().Position(static_cast<int>(std::nearbyint(-(h / 2) + 5)));
         }},
        {QStringLiteral("嵌入转环绕"),
         [this, paneDocument, refresh] {
             word::Document d = paneDocument();
             auto& e = Engine();
             if (d.IsNull() || !e)
                 return;
             e->picShape(&d, true);
             refresh();
         }},
        {QStringLiteral("环绕转嵌入"),
         [paneDocument, refresh] {
             const word::Document d = paneDocument();
             if (d.IsNull())
                 return;
             const word::Selection s(d.impl());
             if (s.Type() == word::wdSelectionShape) {
                 s.ShapeRange().Item(1).ConvertToInlineShape();
             } else {
                 for (word::Shape shape : d.Shapes().all())
                     if (shape.Type() == word::msoEmbeddedOLEObject || shape.Type() == word::msoPicture)
                         shape.ConvertToInlineShape();
             }
             refresh();
         }},
        {QStringLiteral("插入编号域"),
         [paneDocument, refresh] {
             const word::Document d = paneDocument();
             if (d.IsNull())
                 return;
             const word::Selection s(d.impl());
             s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("LISTNUM LegalDefault"), false);
             refresh();
         }},
        {QStringLiteral("定义分式"), eqField(QStringLiteral("定义分式"), QStringLiteral("请输入分子与分母！"),
                                             QStringLiteral("分子与分母的输入方法是2-3"))},
        {QStringLiteral("定义根式"), eqField(QStringLiteral("定义根式"), QStringLiteral("请输入根式的值！"),
                                             QStringLiteral("根式值的输入方法是2-3"))},
        {QStringLiteral("定义上下标"), eqField(QStringLiteral("定义上下标"), QStringLiteral("请输入上下标！"),
                                               QStringLiteral("上下标的输入方法是2-3"))},
        {QStringLiteral("撤销"), undo(1)},
        {QStringLiteral("恢复"), undo(2)},
        {QStringLiteral("上标"), script(true)},
        {QStringLiteral("下标"), script(false)},
    };
}

void frmMain::OpenImportHelp()
{
    auto& e = Engine();
    if (!e)
        return;
    const QString address =
        e->ReadIni(QStringLiteral("帮助"), QStringLiteral("试题导入帮助"), basCON::IniPath).trimmed();
    if (address.isEmpty() || address == QStringLiteral("0")) {
        e->msGBoxXP(QStringLiteral("没有设置试题导入帮助的网址：请在 data/sysFile.ini 的 [帮助] "
                                   "一节中写入“试题导入帮助=网址”。"),
                    1, false, QString());
        return;
    }
    if (!win::ShellExecuteOpen(address))
        e->msGBoxXP(QStringLiteral("无法打开试题导入帮助《") + address +
                        QStringLiteral("》：系统没有可以打开网页的程序。"),
                    4, false, QString());
}
