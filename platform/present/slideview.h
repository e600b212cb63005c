#pragma once
// The slide in view: draws it with its shapes and lets the user select, move and resize them
// with the mouse and edit a text box's text in place.
#include "platform/present/types.h"

#include <QPointF>
#include <QRectF>
#include <QTextCursor>
#include <QWidget>
#include <memory>
#include <vector>

class QTextDocument;

namespace present {

class SlideView : public QWidget
{
    Q_OBJECT
public:
    explicit SlideView(std::weak_ptr<PresImpl> p, QWidget* parent = nullptr);
    ~SlideView() override;
    double scale() const; // pixels per point
    QPointF widgetPointOf(QPointF slidePoint) const;
    QPointF slidePointOf(QPointF widgetPoint) const;
    QPointF screenPointOf(QPointF slidePoint) const;
    QRectF widgetRectOf(int shapeId) const;
    // Takes the model as it is now: size, the text being edited, the selection.
    void sync();
    bool editing() const { return editShape_ != 0; }
    bool startEditing(int shapeId, QPointF widgetPoint);
    void stopEditing();

signals:
    void edited(); // the user changed the slide

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;

private:
    enum class Drag { None, Move, Resize, Text };
    QPointF origin() const;
    int hitShape(QPointF widgetPoint) const;  // topmost top-level shape, 0 when none
    int hitHandle(QPointF widgetPoint) const; // handle of the one selected shape, -1 when none
    int editPosition(QPointF widgetPoint) const;
    void commitText();
    void loadText();

    std::weak_ptr<PresImpl> p_;
    Drag drag_ = Drag::None;
    int handle_ = -1;
    QPointF pressAt_; // slide points
    bool moved_ = false;
    struct Start
    {
        int id;
        QRectF box;
    };
    std::vector<Start> start_;
    int editShape_ = 0;
    std::unique_ptr<QTextDocument> doc_;
    QTextCursor cursor_;
};

} // namespace present
