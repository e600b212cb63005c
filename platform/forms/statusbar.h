#pragma once
// Status bar with keyed panels; Width and Left in twips; the bar keeps a Tag like every control.
#include "platform/forms/control.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace forms {

class StatusBar;

class Panel
{
public:
    int Index() const;
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    void Text(const QString& v);
    double Width() const { return ToTwips(width_); }
    void Width(double twips);
    double Left() const;
    QString ToolTipText() const { return tip_; }
    void ToolTipText(const QString& v) { tip_ = v; }

private:
    friend class StatusPanels;
    friend class StatusBar;
    Panel(StatusBar* bar, const QString& key) : bar_(bar), key_(key) {}
    StatusBar* bar_;
    QString key_, text_, tip_;
    int width_ = 96; // pixels
};

class StatusPanels
{
public:
    // Index 0 appends; fails (nullptr) when the key is taken or the index is past the end.
    Panel* Add(int index = 0, const QString& key = {}, const QString& text = {});
    Panel* Item(int index) const;
    Panel* Item(const QString& key) const;
    Panel* operator()(int index) const { return Item(index); }
    Panel* operator()(const QString& key) const { return Item(key); }
    int Count() const { return static_cast<int>(panels_.size()); }
    bool Remove(int index);
    void Clear();

private:
    friend class StatusBar;
    friend class Panel;
    explicit StatusPanels(StatusBar* bar) : bar_(bar) {}
    StatusBar* bar_;
    std::vector<std::unique_ptr<Panel>> panels_;
};

class StatusBar : public Control<QWidget>
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    StatusPanels& Panels() { return panels_; }
    // 2 docks the bar at the bottom of its parent (follows the parent's size), 0 leaves it placed.
    void Align(int align);
    int Align() const { return align_; }
    Panel* panelAt(const QPoint& pixel) const;
    QSize sizeHint() const override;

signals:
    void PanelClick(forms::Panel* panel);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class Panel;
    friend class StatusPanels;
    void dock();
    StatusPanels panels_;
    int align_ = 0;
};

} // namespace forms
