#include "platform/forms/xpmenu/MenuIconSkin.h"

#include "platform/com/server.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct Given
{
    QPointer<QAction> action;
    QIcon before;
    bool visibleBefore;
};

class MenuImagesImpl;

class MenuIconSkin final : public com::Object<_MenuIconSkin>
{
public:
    MenuIconSkin() { ++com::ServerLocks(); }
    ~MenuIconSkin() override
    {
        Detach();
        --com::ServerLocks();
    }
    bool Attach(QWidget* window) override
    {
        if (!window)
            return false;
        if (window_ && window_ != window)
            Detach();
        window_ = window;
        QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
        return true;
    }
    void Detach() override
    {
        for (const Given& g : given_)
            if (g.action) {
                g.action->setIcon(g.before);
                g.action->setIconVisibleInMenu(g.visibleBefore);
            }
        given_.clear();
        window_ = nullptr;
    }
    com::Ptr<_MenuImages> MenuImages() override;
    QWidget* AttachedWindow() override { return window_; }

    bool set(QAction* item, const QIcon& icon)
    {
        if (!window_ || !item)
            return false;
        if (!given_.contains(item))
            given_.insert(item, {item, item->icon(), item->isIconVisibleInMenu()});
        item->setIcon(icon);
        item->setIconVisibleInMenu(true);
        return true;
    }

private:
    QPointer<QWidget> window_;
    QHash<QAction*, Given> given_;
};

class MenuImagesImpl final : public com::Object<_MenuImages>
{
public:
    explicit MenuImagesImpl(MenuIconSkin* skin) : skin_(skin, true) {}
    bool SetMenuImage(QAction* item, const QIcon& icon) override
    {
        return static_cast<MenuIconSkin*>(skin_.get())->set(item, icon);
    }

private:
    com::Ptr<_MenuIconSkin> skin_;
};

com::Ptr<_MenuImages> MenuIconSkin::MenuImages()
{
    if (!window_)
        return {};
    return com::Ptr<_MenuImages>(new MenuImagesImpl(this));
}

const com::ClassInfo kInfo{xpmenu::kProgId, xpmenu::kClsid, _MenuIconSkin::IID};

} // namespace

COM_DEFINE_SERVER(kInfo, MenuIconSkin, _MenuIconSkin)
