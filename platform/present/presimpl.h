#pragma once
// What a presentation handle points at: the model, its file, and the state of its window
// (the slide in view, the zoom, the selection).
#include "platform/present/model.h"
#include "platform/present/types.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace present {

class PresImpl : public std::enable_shared_from_this<PresImpl>
{
public:
    std::weak_ptr<Application> app;
    PresModel model;
    QString fullName; // empty until saved
    QString name;     // "演示文稿1" until saved, then the file's name
    bool saved = true, closed = false, withWindow = true;

    int currentSlide = 0; // id of the slide in view; 0 when there is none
    int zoom = 100;
    std::vector<int> selection; // shapes of the current slide, top-level
    int textShape = 0;          // the text box being edited (text selection), 0 when none
    int textStart = 0, textLength = 0;
    QPointer<PresentationWindow> window;

    SlideItem* slide(int id) { return model.slideById(id); }
    SlideItem* current() { return model.slideById(currentSlide); }
    // Records the reason on the application and gives false.
    bool fail(const QString& message);
    void changed();          // the model changed: unsaved, the window repaints
    void selectionChanged(); // the window repaints
    void ensureWindow();     // makes the window when there should be one
    void clearSelection();
    void select(int slideId, int shapeId, bool replace);
    bool save(const QString& path);
};

std::shared_ptr<PresImpl> Live(const std::weak_ptr<PresImpl>& w);

} // namespace present
