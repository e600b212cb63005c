#include "resources/frmMoVeHB.h"

#include "resources/captureHB.h"
#include "resources/frmPicHB.h"

namespace frmMoVeHB {

void Show(frmPicHB* panel)
{
    if (!panel)
        return;
    QString why;
    bool ok = false;
    if (picboard::DragFlag == -1) {
        ok = panel->InsertItem(picboard::ThumbIndex, &why);
    } else {
        // The screen without the panel on it.
        const bool shown = panel->isVisible();
        panel->hide();
        const QImage shot = captureHB::GrabScreenImage().toImage();
        if (shown)
            panel->show();
        ok = panel->InsertPicture(shot, &why);
    }
    picboard::CaptureState = 0;
    panel->setCursor(Qt::ArrowCursor);
    if (!ok)
        panel->reportFailure(why);
}

void UnloadOverlay() {}

bool IsLoaded()
{
    return false;
}

} // namespace frmMoVeHB
