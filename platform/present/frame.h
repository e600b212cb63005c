#pragma once
// The presentation window: the slide list at the side, the slide in view, save and save as.
#include "platform/present/types.h"

#include <QMainWindow>
#include <memory>

class QListWidget;
class QScrollArea;

namespace present {

class SlideView;

class PresentationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit PresentationWindow(std::shared_ptr<PresImpl> p);
    SlideView* view() const { return view_; }
    QListWidget* slideList() const { return list_; }
    void refresh();          // the model changed
    void refreshSelection(); // the selection changed
    void refreshTitle();
    // 保存 and 另存为; false (after a message) when nothing was written.
    bool save();
    bool saveAs(const QString& path = {});

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fillList();
    void drawThumbnails();
    void showMessage(const QString& text);
    std::weak_ptr<PresImpl> p_;
    QListWidget* list_ = nullptr;
    QScrollArea* area_ = nullptr;
    SlideView* view_ = nullptr;
    bool thumbnailsDue_ = false;
};

} // namespace present
