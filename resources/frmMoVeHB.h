#pragma once
// The overlay that carries a pressed thumbnail (or a screenshot) to its place in the target:
// in drag mode the item's picture hangs half-transparent at the cursor and the next release
// puts the item there; in screenshot mode a still image of the screen covers it and the
// rectangle dragged on it goes in at the target's insertion point.
#include "platform/forms/form.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTimer>

class frmPicHB;

class frmMoVeHB : public forms::Form
{
    Q_OBJECT
public:
    // Starts the overlay for picboard::DragFlag: -1 the pressed thumbnail picboard::ThumbIndex,
    // 0 a screenshot. An item that cannot be carried is told and no overlay appears.
    static void Show(frmPicHB* panel);
    static void UnloadOverlay();
    static bool IsLoaded();
    static frmMoVeHB* loaded();

    QTimer* Timer1;
    void Timer1_Timer();
    // The release at a screen point: the item or the rectangle goes in, the overlay unloads.
    void Drop(QPoint screen);
    void Form_KeyDown(int KeyCode);
    // The rectangle of two corners, whichever way it was dragged.
    static QRect Band(QPoint a, QPoint b);
    QRect band() const { return Band(bandStart_, bandNow_); }
    QImage still() const { return still_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit frmMoVeHB(frmPicHB* panel);
    ~frmMoVeHB() override;
    // Our own windows leave the screen while the still image is taken and come back when the
    // overlay goes.
    void hideOurWindows();
    void showOurWindows();
    QList<QPointer<QWidget>> hidden_;
    bool loadDrag(QString* error);
    void loadScreenshot();
    // Moves the item's new floating shape so that its corner lies at the screen point.
    bool placeAt(QPoint screen, const QSet<int>& shapesBefore, int slideShapesBefore);
    QPointer<frmPicHB> panel_;
    QImage picture_, still_;
    QPoint bandStart_, bandNow_;
    bool pressed_ = false;
};
