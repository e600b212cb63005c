#pragma once
// What the tree view and the list view share: mouse events in twips, and drops from the
// system's own controls (DragOver/DragDrop) or from other programs (OLEDragOver/OLEDragDrop).
#include "platform/forms/control.h"

#include <QTreeWidget>

namespace forms {

class DataObject;

class ItemView : public Control<QTreeWidget>
{
    Q_OBJECT

public:
    explicit ItemView(QWidget* parent = nullptr) : Control<QTreeWidget>(parent) {}

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void DragOver(QWidget* Source, double X, double Y, int State);
    void DragDrop(QWidget* Source, double X, double Y);
    void OLEDragOver(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y,
                     int State);
    void OLEDragDrop(forms::DataObject* Data, int& Effect, int Button, int Shift, double X, double Y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    bool oleDrop_ = false; // drops from other programs raise the OLE events

private:
    void dragEvent(QDropEvent* e, int state, bool drop);
};

} // namespace forms
