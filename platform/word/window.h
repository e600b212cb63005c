#pragma once
// Document windows and their views.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>

class QWidget;

namespace word {

enum WdPageFit { wdPageFitNone = 0, wdPageFitFullPage = 1, wdPageFitBestFit = 2, wdPageFitTextFit = 3 };

// The zoom of one view type of a window.
class Zoom
{
public:
    Zoom() = default;
    Zoom(std::weak_ptr<DocImpl> d, int viewType) : d_(std::move(d)), type_(viewType) {}
    int Percentage() const;
    bool Percentage(int v); // 10 to 500
    int PageFit() const;
    bool PageFit(int v);

private:
    std::weak_ptr<DocImpl> d_;
    int type_ = 0; // 0: the current view type
};

class View
{
public:
    View() = default;
    explicit View(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool ShowHiddenText() const;
    void ShowHiddenText(bool v);
    bool ShowAll() const;
    void ShowAll(bool v);
    int Type() const;
    bool Type(int v);
    word::Zoom Zoom() const { return word::Zoom(d_, 0); }
    bool Zoom(int percent) { return Zoom().Percentage(percent); }
    word::Zoom Zooms(int viewType) const;
    bool FullScreen() const;
    void FullScreen(bool v);
    int SeekView() const;
    bool SeekView(int v); // wdSeekMainDocument, wdSeekCurrentPageHeader or Footer
    bool ShowObjectAnchors() const;
    void ShowObjectAnchors(bool v);
    bool DisplayPageBoundaries() const;
    void DisplayPageBoundaries(bool v);
    // The window is never split: wdPaneNone.
    int SplitSpecial() const { return 0; }

private:
    std::weak_ptr<DocImpl> d_;
};

class Pane
{
public:
    Pane() = default;
    explicit Pane(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    word::View View() const { return word::View(d_); }
    word::Zoom Zooms(int viewType) const { return View().Zooms(viewType); }
    bool Close() { return false; } // the only pane of its window stays

private:
    std::weak_ptr<DocImpl> d_;
};

class Shape;

class Window
{
public:
    Window() = default;
    explicit Window(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    bool Visible() const;
    void Visible(bool v);
    QString Caption() const;
    // The window on the screen; null until the document has been shown.
    QWidget* widget() const;
    bool Activate();
    word::View View() const;
    // The selection of the window's document.
    word::Selection Selection() const;
    word::Pane ActivePane() const { return word::Pane(d_); }
    int PanesCount() const { return 1; }
    word::Pane Panes(int index) const { return index == 1 ? ActivePane() : word::Pane(); }
    int WindowState() const;
    void WindowState(int v);
    // The screen rectangle, in pixels, of a floating shape or of a range of the window's
    // document; false (with the reason told) while the window is not shown or the object is
    // not in it.
    bool GetPoint(int& ScreenPixelsLeft, int& ScreenPixelsTop, int& ScreenPixelsWidth,
                  int& ScreenPixelsHeight, const word::Shape& obj);
    bool GetPoint(int& ScreenPixelsLeft, int& ScreenPixelsTop, int& ScreenPixelsWidth,
                  int& ScreenPixelsHeight, const word::Range& obj);

private:
    bool screenRect(int start, int end, int shapeId, int& l, int& t, int& w, int& h);
    std::weak_ptr<DocImpl> d_;
};

} // namespace word
