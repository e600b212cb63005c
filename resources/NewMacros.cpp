#include "resources/NewMacros.h"

#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/word/application.h"
#include "platform/word/docimpl.h"
#include "platform/word/document.h"
#include "platform/word/find.h"
#include "platform/word/hyperlinks.h"
#include "platform/word/pagesetup.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "resources/basCONHB.h"

namespace NewMacros {

bool ClearWebMarks()
{
    auto& e = Engine();
    if (!e)
        return false;
    word::Application* app = basCONHB::WordObj;
    const QString name = basCONHB::WorkDocName + basCONHB::DocKzm;
    word::Document doc =
        app && !basCONHB::WorkDocName.isEmpty() ? app->Documents().Item(name) : word::Document();
    if (doc.IsNull()) {
        e->msGBoxXP(QStringLiteral("没有打开绘图板的工作文档，无法清除网站标志。"), 2);
        return false;
    }
    if (!e->msGBoxXP(QStringLiteral("将清除工作文档“%1”中的网站标志、超链接、页眉和页脚，确定吗？").arg(name),
                     2, true))
        return false;
    QStringList keys{QString()};
    const int n = e->GetSection(QStringLiteral("网站标志"), keys, basCONHB::IniPath);
    // The section's last key is no mark.
    QStringList texts;
    for (int i = 1; i < n && i < keys.size(); ++i)
        texts << keys[i];
    texts.removeAll(QString());
    doc.Activate();
    ClearWebMarks(doc, texts);
    return true;
}

void ClearWebMarks(word::Document doc, const QStringList& texts)
{
    auto d = doc.impl();
    if (!d)
        return;
    d->edit([&] {
        word::Selection sel(d);
        for (const QString& t : texts) {
            word::Find f = sel.Find();
            f.ClearFormatting();
            f.Replacement().ClearFormatting();
            word::FindArgs a;
            a.FindText = t;
            a.MatchCase = false;
            a.MatchWholeWord = false;
            a.Wrap = 1;
            a.ReplaceWith = QString();
            a.Replace = 2;
            f.Execute(a);
        }
        for (word::Hyperlink h : doc.Hyperlinks().all())
            h.Address(QString());
        for (word::Shape s : doc.Shapes().all()) {
            s.AlternativeText(QString());
            s.Hyperlink().Delete();
            if (s.Name().left(4) == QLatin1String("Text")) {
                if (s.Width() < 5)
                    s.Delete();
            } else if (s.Select()) {
                for (word::InlineShape i : sel.InlineShapes().all())
                    i.AlternativeText(QString());
            }
        }
        for (word::InlineShape i : doc.InlineShapes().all()) {
            i.AlternativeText(QString());
            i.Hyperlink().Delete();
            if (i.Width() < 5)
                i.Delete();
        }
        word::Section first = doc.Sections().First();
        for (int k = 1; k <= 3; ++k) {
            for (word::HeaderFooter hf : {first.Headers(k), first.Footers(k)}) {
                if (!hf.Exists())
                    continue;
                word::StoryRange r = hf.Range();
                r.Text(QString());
                r.Delete();
            }
        }
        return true;
    });
    word::Window w = doc.ActiveWindow();
    word::View v = w.ActivePane().View();
    if (v.Type() == word::wdNormalView || v.Type() == word::wdOutlineView)
        v.Type(word::wdPrintView);
    v.SeekView(word::wdSeekCurrentPageHeader);
    v.SeekView(word::wdSeekMainDocument);
    word::Selection(d).HomeKey(word::wdStory);
}

} // namespace NewMacros
