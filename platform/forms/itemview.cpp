#include "platform/forms/itemview.h"

#include "platform/forms/dataobject.h"
#include "platform/forms/vbtypes.h"

#include <QDropEvent>
#include <QMouseEvent>

namespace forms {

void ItemView::mousePressEvent(QMouseEvent* e)
{
    Control<QTreeWidget>::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    emit MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void ItemView::mouseMoveEvent(QMouseEvent* e)
{
    Control<QTreeWidget>::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    emit MouseMove(ButtonOf(e->buttons()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void ItemView::mouseReleaseEvent(QMouseEvent* e)
{
    Control<QTreeWidget>::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        emit Click();
    emit MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers()), ToTwips(p.x()), ToTwips(p.y()));
}

void ItemView::mouseDoubleClickEvent(QMouseEvent* e)
{
    Control<QTreeWidget>::mouseDoubleClickEvent(e);
    emit DblClick();
}

void ItemView::dragEvent(QDropEvent* e, int state, bool drop)
{
    const QPoint p = e->position().toPoint();
    const double x = ToTwips(p.x()), y = ToTwips(p.y());
    if (QWidget* source = DragSourceOf(e->mimeData())) {
        if (drop)
            emit DragDrop(source, x, y);
        else
            emit DragOver(source, x, y, state);
        e->acceptProposedAction();
        return;
    }
    if (!oleDrop_) {
        e->ignore();
        return;
    }
    DataObject data(e->mimeData());
    int effect = (e->possibleActions() & Qt::MoveAction) ? vbDropEffectMove : vbDropEffectCopy;
    const int button = ButtonOf(e->buttons()), shift = ShiftOf(e->modifiers());
    if (drop)
        emit OLEDragDrop(&data, effect, button, shift, x, y);
    else
        emit OLEDragOver(&data, effect, button, shift, x, y, state);
    if (effect == vbDropEffectNone) {
        e->ignore();
        return;
    }
    e->setDropAction(effect == vbDropEffectMove ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
}

void ItemView::dragEnterEvent(QDragEnterEvent* e)
{
    dragEvent(e, vbEnter, false);
}

void ItemView::dragMoveEvent(QDragMoveEvent* e)
{
    dragEvent(e, vbOver, false);
}

void ItemView::dropEvent(QDropEvent* e)
{
    dragEvent(e, vbOver, true);
}

} // namespace forms
