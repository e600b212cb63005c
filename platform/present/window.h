#pragma once
// A presentation's window as the object model sees it: its view and its selection.
#include "platform/present/presentation.h"
#include "platform/present/types.h"

#include <memory>

namespace present {

class View
{
public:
    View() = default;
    explicit View(std::weak_ptr<PresImpl> p) : p_(std::move(p)) {}
    bool GotoSlide(int Index); // 1-based
    int Zoom() const;
    bool Zoom(int percent); // 10 to 400
    // Pastes the clipboard onto the slide in view and selects what came.
    bool Paste();

private:
    std::weak_ptr<PresImpl> p_;
};

class Selection
{
public:
    Selection() = default;
    explicit Selection(std::weak_ptr<PresImpl> p) : p_(std::move(p)) {}
    int Type() const; // PpSelectionType
    Slide SlideRange() const;
    present::ShapeRange ShapeRange() const;
    // The selected text, or the whole text of the one selected shape; null when neither.
    present::TextRange TextRange() const;

private:
    std::weak_ptr<PresImpl> p_;
};

class DocumentWindow
{
public:
    DocumentWindow() = default;
    explicit DocumentWindow(std::weak_ptr<PresImpl> p) : p_(std::move(p)) {}
    bool IsNull() const;
    bool Activate();
    present::View View() const { return present::View(p_); }
    present::Selection Selection() const { return present::Selection(p_); }
    present::Presentation Presentation() const { return present::Presentation(p_); }
    // Screen pixels of a slide position in points, as the window shows the slide now.
    double PointsToScreenPixelsX(double points) const;
    double PointsToScreenPixelsY(double points) const;
    PresentationWindow* widget() const;

private:
    std::weak_ptr<PresImpl> p_;
};

} // namespace present
