#pragma once
// Document windows and their views.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>

namespace word {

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
    void Type(int v);
    int Zoom() const; // percentage
    void Zoom(int v);
    bool FullScreen() const;
    void FullScreen(bool v);

private:
    std::weak_ptr<DocImpl> d_;
};

class Window
{
public:
    Window() = default;
    explicit Window(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    bool Visible() const;
    void Visible(bool v);
    QString Caption() const;
    bool Activate();
    word::View View() const;
    int WindowState() const;
    void WindowState(int v);

private:
    std::weak_ptr<DocImpl> d_;
};

} // namespace word
