#include "manager/slidedoc.h"

#include "manager/basCON.h"
#include "manager/slidelist.h"

#include "platform/word/view.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

namespace slides {

namespace {

double cm(double v)
{
    return word::Application::CentimetersToPoints(v);
}

// A window system without a window manager moves nothing for a full-screen request: the
// document's window is then made to cover its screen itself.
void coverScreen(const word::Document& doc)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<word::WordWindow*>(top);
        if (!w || !w->isVisible() || !w->view() || w->view()->doc() != doc.impl())
            continue;
        const QScreen* s = w->screen();
        if (s && w->geometry() != s->geometry())
            w->setGeometry(s->geometry());
    }
}

} // namespace

QString DocumentName()
{
    return QStringLiteral("Quilmo演示") + basCON::DocKzm;
}

bool ShowDocument::live() const
{
    return app_ && !doc_.IsNull();
}

bool ShowDocument::Open(const QString& folder)
{
    if (!app_)
        return false;
    const QString name = DocumentName();
    if (live() && doc_.Name().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    doc_ = word::Document();
    for (const word::Document& d : app_->Documents().all())
        if (!d.IsNull() && d.Name().compare(name, Qt::CaseInsensitive) == 0) {
            doc_ = d;
            break;
        }
    if (doc_.IsNull()) {
        doc_ = app_->Documents().Add();
        if (doc_.IsNull())
            return false;
        app_->CommandBars(QStringLiteral("Standard")).Visible(false);
        app_->CommandBars(QStringLiteral("Formatting")).Visible(false);
        // Kept in the temporary folder, so that the show never writes where the teacher works.
        doc_.SaveAs(folder + name);
    }
    doc_.Activate();
    return true;
}

bool ShowDocument::Fill(const Slide& slide, int zoom)
{
    if (!live())
        return false;
    doc_.Activate();
    app_->Visible(true);
    app_->WindowState(word::wdWindowStateMaximize);
    word::Selection sel(doc_.impl());
    sel.WholeStory();
    sel.Delete(word::wdCharacter, 1);
    bool ok = true;
    if (!slide.failure.isEmpty()) {
        // Nothing of the slide before may stay: the slide says what went wrong instead.
        sel.TypeText(slide.failure + QStringLiteral("\r\n"));
        doc_.Content().Font().Color(255);
    } else {
        ok = sel.InsertFile(slide.question, QString(), false);
        for (const QString& line : AnswerLines(slide.answers))
            sel.TypeText(line + QStringLiteral("\r\n"));
        if (!slide.answer.isEmpty())
            sel.InsertFile(slide.answer, QString(), false);
        // Everything from the first answer line on is red.
        word::Range found = doc_.Content();
        word::FindArgs args;
        args.FindText = QStringLiteral("【答案】");
        args.Forward = true;
        args.Format = true;
        args.Wrap = word::wdFindStop;
        if (found.Find().Execute(args))
            doc_.Range(found.Start(), -1).Font().Color(255);
    }
    Layout(zoom);
    return ok;
}

void ShowDocument::Layout(int zoom)
{
    if (!live())
        return;
    app_->DisplayStatusBar(false);
    app_->WindowState(word::wdWindowStateMaximize);
    app_->CommandBars(QStringLiteral("Full Screen")).Visible(false);
    word::PageSetup page = doc_.PageSetup();
    page.RightMargin(cm(1));
    page.LeftMargin(cm(1));
    page.TopMargin(cm(2));
    page.BottomMargin(cm(2));
    page.PageWidth(cm(PageWidthCm(zoom)));
    page.PageHeight(cm(21));
    textWidth_ = static_cast<int>(std::nearbyint(page.PageWidth() - page.RightMargin() - page.LeftMargin()));
    word::View view = doc_.ActiveWindow().ActivePane().View();
    view.Type(word::wdPrintView);
    view.Zoom().PageFit(word::wdPageFitBestFit);
    view.Zoom().Percentage(zoom);
    view.FullScreen(true);
    coverScreen(doc_);
    word::Shapes shapes = doc_.Shapes();
    for (int i = 1; i <= shapes.Count(); ++i) {
        word::Shape s = shapes.Item(i);
        s.Left(textWidth_ - s.Width());
    }
    word::Selection(doc_.impl()).HomeKey(word::wdStory);
}

void ShowDocument::End()
{
    if (!app_)
        return;
    if (live()) {
        word::Window w = doc_.ActiveWindow();
        w.View().FullScreen(false);
        w.ActivePane().Zooms(word::wdPrintView).Percentage(100);
    }
    app_->CommandBars(QStringLiteral("Standard")).Visible(true);
    app_->CommandBars(QStringLiteral("Formatting")).Visible(true);
    app_->DisplayStatusBar(true);
    if (live())
        doc_.Close(word::wdDoNotSaveChanges);
    doc_ = word::Document();
}

void ShowDocument::ToggleWindow()
{
    if (!live())
        return;
    word::Window w = doc_.ActiveWindow();
    w.Visible(!w.Visible());
}

bool ShowDocument::InsertEquation()
{
    if (!live())
        return false;
    word::Selection sel(doc_.impl());
    return !doc_.InlineShapes()
                .AddOLEObject(QStringLiteral("Equation.3"), QString(), false, false, QString(), 0, QString(),
                              sel.Range())
                .IsNull();
}

} // namespace slides
