#include "platform/present/frame.h"
#include "platform/present/application.h"
#include "platform/present/paint.h"
#include "platform/present/presimpl.h"
#include "platform/present/slideview.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

namespace present {

namespace {

constexpr int kThumbWidth = 160;

} // namespace

PresentationWindow::PresentationWindow(std::shared_ptr<PresImpl> p) : p_(p)
{
    setObjectName(QStringLiteral("presentationWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* split = new QSplitter(this);
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("slideList"));
    list_->setIconSize(QSize(kThumbWidth, kThumbWidth * 3 / 4));
    list_->setMinimumWidth(kThumbWidth + 40);
    list_->setMaximumWidth(kThumbWidth + 60);
    area_ = new QScrollArea(split);
    area_->setWidgetResizable(true);
    view_ = new SlideView(p, area_);
    area_->setWidget(view_);
    split->addWidget(list_);
    split->addWidget(area_);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QAction* save = file->addAction(QStringLiteral("保存(&S)"), this, [this] { this->save(); });
    save->setShortcut(QKeySequence::Save);
    save->setObjectName(QStringLiteral("actionSave"));
    QAction* saveAs = file->addAction(QStringLiteral("另存为(&A)..."), this, [this] { this->saveAs(); });
    saveAs->setShortcut(QKeySequence::SaveAs);
    saveAs->setObjectName(QStringLiteral("actionSaveAs"));
    file->addSeparator();
    file->addAction(QStringLiteral("关闭(&C)"), this, [this] { close(); });

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        auto p = Live(p_);
        if (!p || row < 0 || row >= int(p->model.slides.size()) ||
            p->model.slides[size_t(row)].id == p->currentSlide)
            return;
        view_->stopEditing();
        p->currentSlide = p->model.slides[size_t(row)].id;
        p->clearSelection();
        view_->sync();
        statusBar()->showMessage(QStringLiteral("幻灯片 %1 / %2").arg(row + 1).arg(p->model.slides.size()));
    });
    resize(1200, 760);
    refresh();
}

void PresentationWindow::refreshTitle()
{
    auto p = Live(p_);
    if (p)
        setWindowTitle(p->name + QStringLiteral(" - 演示"));
}

void PresentationWindow::fillList()
{
    auto p = Live(p_);
    if (!p)
        return;
    const QSignalBlocker block(list_);
    const int n = int(p->model.slides.size());
    while (list_->count() > n)
        delete list_->takeItem(list_->count() - 1);
    while (list_->count() < n)
        list_->addItem(new QListWidgetItem);
    for (int i = 0; i < n; ++i) {
        QListWidgetItem* it = list_->item(i);
        it->setText(QString::number(i + 1));
        it->setIcon(
            QIcon(QPixmap::fromImage(SlideThumbnail(p->model, p->model.slides[size_t(i)], kThumbWidth))));
    }
    list_->setCurrentRow(p->model.slideIndex(p->currentSlide));
}

void PresentationWindow::refresh()
{
    auto p = Live(p_);
    if (!p)
        return;
    refreshTitle();
    fillList();
    view_->sync();
    const int at = p->model.slideIndex(p->currentSlide);
    statusBar()->showMessage(at < 0
                                 ? QStringLiteral("没有幻灯片")
                                 : QStringLiteral("幻灯片 %1 / %2").arg(at + 1).arg(p->model.slides.size()));
}

void PresentationWindow::refreshSelection()
{
    view_->sync();
}

void PresentationWindow::showMessage(const QString& text)
{
    QMessageBox::warning(this, QStringLiteral("演示"), text);
}

bool PresentationWindow::save()
{
    auto p = Live(p_);
    if (!p)
        return false;
    if (p->fullName.isEmpty())
        return saveAs();
    if (!p->save(p->fullName)) {
        auto a = p->app.lock();
        showMessage(QStringLiteral("演示文稿未能保存。") + (a ? a->LastError() : QString()));
        return false;
    }
    return true;
}

bool PresentationWindow::saveAs(const QString& path)
{
    auto p = Live(p_);
    if (!p)
        return false;
    QString name = path;
    if (name.isEmpty()) {
        name = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"),
                                            p->fullName.isEmpty() ? p->name : p->fullName,
                                            QStringLiteral("演示文稿 (*.pptx)"));
        if (name.isEmpty())
            return false;
    }
    if (!name.endsWith(QLatin1String(".pptx"), Qt::CaseInsensitive) &&
        !name.endsWith(QLatin1String(".ppt"), Qt::CaseInsensitive))
        name += QStringLiteral(".pptx");
    if (!p->save(name)) {
        auto a = p->app.lock();
        showMessage(QStringLiteral("演示文稿未能保存。") + (a ? a->LastError() : QString()));
        return false;
    }
    return true;
}

// The window the user brings forward is the application's active window, as in PowerPoint.
void PresentationWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (auto p = Live(p_))
        if (auto a = p->app.lock())
            a->activate(p);
}

void PresentationWindow::closeEvent(QCloseEvent* e)
{
    auto p = Live(p_);
    if (p && !p->saved) {
        const auto answer = QMessageBox::question(this, QStringLiteral("演示"),
                                                  QStringLiteral("是否保存对“%1”的更改？").arg(p->name),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save())) {
            e->ignore();
            return;
        }
    }
    e->accept();
    if (p)
        Presentation(p).Close();
}

} // namespace present
