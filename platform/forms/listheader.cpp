#include "platform/forms/listheader.h"

#include "platform/forms/listview.h"

#include <QHeaderView>

namespace forms {

void FlattenListHeader(ListView* list)
{
    if (!list)
        return;
    list->header()->setStyleSheet("QHeaderView::section { border: none; border-right: 1px solid palette(mid);"
                                  " border-bottom: 1px solid palette(mid); padding: 2px 4px; }");
}

} // namespace forms
