#include "platform/present/presimpl.h"
#include "platform/present/application.h"
#include "platform/present/frame.h"
#include "platform/present/pptx.h"

#include <QApplication>
#include <QFileInfo>

namespace present {

std::shared_ptr<PresImpl> Live(const std::weak_ptr<PresImpl>& w)
{
    auto p = w.lock();
    if (!p || p->closed)
        return {};
    return p;
}

bool PresImpl::fail(const QString& message)
{
    if (auto a = app.lock())
        a->setError(message);
    return false;
}

void PresImpl::changed()
{
    saved = false;
    if (window)
        window->refresh();
}

void PresImpl::selectionChanged()
{
    if (window)
        window->refreshSelection();
}

void PresImpl::ensureWindow()
{
    if (window || !withWindow || closed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    window = new PresentationWindow(shared_from_this());
}

void PresImpl::clearSelection()
{
    selection.clear();
    textShape = 0;
    textStart = textLength = 0;
}

void PresImpl::select(int slideId, int shapeId, bool replace)
{
    if (slideId != currentSlide) {
        currentSlide = slideId;
        replace = true;
    }
    if (replace || textShape)
        clearSelection();
    if (std::find(selection.begin(), selection.end(), shapeId) == selection.end())
        selection.push_back(shapeId);
    selectionChanged();
}

bool PresImpl::save(const QString& path)
{
    QString err;
    if (!SavePresentationFile(path, model, &err))
        return fail(err);
    fullName = QFileInfo(path).absoluteFilePath();
    name = QFileInfo(path).fileName();
    saved = true;
    if (window)
        window->refreshTitle();
    return true;
}

} // namespace present
