#include "platform/forms/dataobject.h"

#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QImage>
#include <QUrl>
#include <QWidget>

namespace forms {

bool DataObject::GetFormat(int format) const
{
    if (!data_)
        return false;
    switch (format) {
    case vbCFText:
        return data_->hasText();
    case vbCFBitmap:
    case vbCFDIB:
        return data_->hasImage();
    case vbCFFiles:
        return data_->hasUrls();
    case vbCFFragment:
        return data_->hasFormat(kFragmentMime);
    default:
        return false;
    }
}

QVariant DataObject::GetData(int format) const
{
    if (!GetFormat(format))
        return {};
    switch (format) {
    case vbCFText:
        return data_->text();
    case vbCFBitmap:
    case vbCFDIB:
        return data_->imageData();
    case vbCFFragment:
        return data_->data(kFragmentMime);
    case vbCFFiles: {
        QStringList files;
        for (const QUrl& u : data_->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        return files;
    }
    default:
        return {};
    }
}

QMimeData* MakeControlDrag(QWidget* source)
{
    auto* m = new QMimeData;
    m->setData(kControlDragMime, QByteArray::number(reinterpret_cast<quintptr>(source)));
    return m;
}

QWidget* DragSourceOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(kControlDragMime))
        return nullptr;
    const quintptr p = data->data(kControlDragMime).toULongLong();
    // Only addresses of live widgets of this program are taken.
    for (QWidget* w : QApplication::allWidgets())
        if (reinterpret_cast<quintptr>(w) == p)
            return w;
    return nullptr;
}

} // namespace forms
