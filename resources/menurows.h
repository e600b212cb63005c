#pragma once
// Building the library windows' menus from tables of rows, and their pictures from the style.
#include "platform/forms/menuarray.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <initializer_list>

namespace menurows {

struct MenuRow
{
    int index;
    const char* caption; // "-" a separator
    const char* shortcut;
};

inline void fill(forms::MenuArray* menu, std::initializer_list<MenuRow> rows)
{
    for (const MenuRow& r : rows) {
        forms::MenuItem* item = menu->Add(r.index, QString::fromUtf8(r.caption));
        if (item && r.shortcut && *r.shortcut)
            item->Shortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
    }
}

inline QImage iconImage(QStyle::StandardPixmap sp, int size = 16)
{
    return QApplication::style()->standardIcon(sp).pixmap(size, size).toImage();
}

} // namespace menurows
