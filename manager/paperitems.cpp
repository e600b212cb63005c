#include "manager/paperitems.h"

#include "platform/word/word.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace paperitems {

word::Document OpenPaper(_clsRegEx& e)
{
    word::Application* app = e.GETWord();
    if (!app)
        return {};
    const QString name = e.ActivWordFile() + e.FileKzm();
    for (const word::Document& d : app->Documents().all())
        if (QFileInfo(d.FullName()).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return {};
}

int Count(_clsRegEx& e)
{
    const word::Document d = OpenPaper(e);
    if (d.IsNull())
        return 0;
    // The markers are hidden text: shown for the reading, then the view is put back.
    word::View view = d.ActiveWindow().View();
    const bool shown = view.ShowHiddenText();
    view.ShowHiddenText(true);
    static const QRegularExpression marker(QStringLiteral("@(\\d+)\\)"));
    int n = 0;
    for (auto it = marker.globalMatch(d.Content().Text()); it.hasNext(); it.next())
        ++n;
    view.ShowHiddenText(shown);
    return n;
}

} // namespace paperitems
