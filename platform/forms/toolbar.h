#pragma once
// Toolbar with Buttons (caption, tooltip, image from an image list, style) and ButtonMenus of
// drop-down buttons; ButtonClick and ButtonMenuClick events.
#include "platform/forms/control.h"
#include "platform/forms/imagelist.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QToolButton;
class QHBoxLayout;
class QMenu;
class QAction;

namespace forms {

class ImageList;
class Toolbar;
class Button;

enum ButtonStyle {
    tbrDefault = 0,
    tbrCheck = 1,
    tbrButtonGroup = 2,
    tbrSeparator = 3,
    tbrPlaceholder = 4,
    tbrDropdown = 5
};

class ButtonMenu
{
public:
    int Index() const;
    QString Key() const { return key_; }
    QString Text() const;
    void Text(const QString& v);
    bool Visible() const;
    void Visible(bool v);
    bool Enabled() const;
    void Enabled(bool v);
    Button* parent() const { return button_; }
    QAction* action() const { return action_; }

private:
    friend class ButtonMenuCollection;
    ButtonMenu(Button* b, QAction* a, const QString& key) : button_(b), action_(a), key_(key) {}
    Button* button_;
    QAction* action_;
    QString key_;
};

class ButtonMenuCollection
{
public:
    // Text "-" gives a separator line.
    ButtonMenu* Add(int index = 0, const QString& key = {}, const QString& text = {});
    ButtonMenu* Item(int index) const;
    ButtonMenu* Item(const QString& key) const;
    int Count() const { return static_cast<int>(menus_.size()); }

private:
    friend class Button;
    friend class ButtonMenu;
    explicit ButtonMenuCollection(Button* b) : button_(b) {}
    Button* button_;
    std::vector<std::unique_ptr<ButtonMenu>> menus_;
};

class Button
{
public:
    int Index() const;
    QString Key() const { return key_; }
    QString Caption() const;
    void Caption(const QString& v);
    QString ToolTipText() const;
    void ToolTipText(const QString& v);
    int Image() const { return image_; }
    void Image(int index);
    int Style() const { return style_; }
    void Style(int v);
    bool Enabled() const;
    void Enabled(bool v);
    bool Visible() const;
    void Visible(bool v);
    bool Value() const; // pressed, for check buttons
    void Value(bool v);
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    ButtonMenuCollection& ButtonMenus() { return menus_; }
    QWidget* widget() const;
    Toolbar* toolbar() const { return bar_; }

private:
    friend class ToolButtons;
    friend class ButtonMenu;
    friend class Toolbar;
    friend class ButtonMenuCollection;
    Button(Toolbar* bar, const QString& key);
    void rebuild();
    Toolbar* bar_;
    QString key_, tag_;
    int image_ = 0, style_ = tbrDefault;
    QToolButton* button_ = nullptr;
    QWidget* separator_ = nullptr;
    QMenu* menu_ = nullptr;
    ButtonMenuCollection menus_;
};

class ToolButtons
{
public:
    // Index 0 appends; fails (nullptr) when the key is taken or the index lies past the end.
    Button* Add(int index = 0, const QString& key = {}, const QString& caption = {}, int style = tbrDefault,
                int image = 0);
    Button* Item(int index) const;
    Button* Item(const QString& key) const;
    Button* operator()(int index) const { return Item(index); }
    int Count() const { return static_cast<int>(buttons_.size()); }

private:
    friend class Toolbar;
    friend class Button;
    explicit ToolButtons(Toolbar* bar) : bar_(bar) {}
    Toolbar* bar_;
    std::vector<std::unique_ptr<Button>> buttons_;
};

class Toolbar : public Control<QWidget>
{
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;
    ToolButtons& Buttons() { return buttons_; }
    void ImageList(forms::ImageList* list);
    forms::ImageList* imageList() const { return images_; }
    void Align(int align); // 1 docks at the top of the parent, 0 leaves it placed
    // Background pattern tiled behind the buttons.
    void Pattern(const QImage& image);

signals:
    void ButtonClick(forms::Button* button);
    void ButtonMenuClick(forms::ButtonMenu* menu);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    friend class Button;
    friend class ButtonMenuCollection;
    void relayout();
    void dock(); // keeps a docked bar as wide as its parent and as high as its buttons
    ToolButtons buttons_;
    QHBoxLayout* layout_;
    QPointer<forms::ImageList> images_;
    QImage pattern_;
    int align_ = 0;
};

} // namespace forms
