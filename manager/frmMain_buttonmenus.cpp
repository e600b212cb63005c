// The button menus of 格式, 整理 and 公式: the answer table and mark at Word's selection, the
// import help page, and the pane tools both main windows share.
#include "bankwin/PaneTools.h"
#include "manager/basCON.h"
#include "manager/basWGeShi.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/win/process.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>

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
    // The picture, field, formula and script tools are the student window's too.
    const auto paneTool = [this](const QString& text) {
        return [this, text] {
            if (auto& e = Engine()) {
                const int k = ActivePane();
                bankwin::PaneTool(text, k ? OLE(k) : nullptr, *e, basCON::WordApp);
            }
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
    };
    for (const char* text : {"嵌入转居中", "嵌入转环绕", "环绕转嵌入", "插入编号域", "定义分式", "定义根式",
                             "定义上下标", "撤销", "恢复", "上标", "下标"})
        ButtonMenuCommands.insert(QString::fromUtf8(text), paneTool(QString::fromUtf8(text)));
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
