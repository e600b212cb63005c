#pragma once
// Icons on a window's menu items, from the component library XPmenu. Programs create it with
//     auto skin = com::CreateObject<_MenuIconSkin>(xpmenu::kProgId);
// then Attach the window, take MenuImages once and call SetMenuImage per item; Detach undoes it.
#include "platform/com/com.h"

#include <QIcon>

class QAction;
class QWidget;

struct _MenuImages : com::IUnknown
{
    static constexpr const char IID[] = "{2B7D1C64-51A9-4E3F-8C20-7A4F6E9D0B13}";
    virtual bool SetMenuImage(QAction* item, const QIcon& icon) = 0;
};

struct _MenuIconSkin : com::IUnknown
{
    static constexpr const char IID[] = "{9E4C3B21-7F6A-4D58-A1B2-C3D4E5F60718}";
    virtual bool Attach(QWidget* window) = 0;
    virtual void Detach() = 0;
    // Null when no window is attached.
    virtual com::Ptr<_MenuImages> MenuImages() = 0;
    virtual QWidget* AttachedWindow() = 0;
};

namespace xpmenu {
inline constexpr const char kProgId[] = "XPmenu.MenuIconSkin";
inline constexpr const char kClsid[] = "{5F0E8A93-2C47-4B1D-9E6A-8D3C7B2A1F04}";
} // namespace xpmenu
