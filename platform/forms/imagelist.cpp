#include "platform/forms/imagelist.h"

#include <QPixmap>

namespace forms {

QIcon ListImage::ExtractIcon() const
{
    return picture_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture_));
}

ListImage* ListImageCollection::Add(int index, const QString& key, const QImage& picture)
{
    if (!key.isEmpty() && Item(key))
        return nullptr;
    if (index < 0 || index > Count() + 1)
        return nullptr;
    auto img = std::make_unique<ListImage>();
    img->key_ = key;
    img->picture_ = picture;
    ListImage* raw = img.get();
    if (index == 0)
        items_.push_back(std::move(img));
    else
        items_.insert(items_.begin() + (index - 1), std::move(img));
    renumber();
    emit owner_->changed();
    return raw;
}

ListImage* ListImageCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return items_[index - 1].get();
}

ListImage* ListImageCollection::Item(const QString& key) const
{
    for (const auto& i : items_)
        if (!key.isEmpty() && i->key_ == key)
            return i.get();
    return nullptr;
}

bool ListImageCollection::Remove(int index)
{
    if (!Item(index))
        return false;
    items_.erase(items_.begin() + (index - 1));
    renumber();
    emit owner_->changed();
    return true;
}

bool ListImageCollection::Remove(const QString& key)
{
    const ListImage* i = Item(key);
    return i && Remove(i->Index());
}

void ListImageCollection::Clear()
{
    items_.clear();
    emit owner_->changed();
}

void ListImageCollection::renumber()
{
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->index_ = static_cast<int>(i) + 1;
}

ImageList::ImageList(QObject* parent) : QObject(parent), images_(this) {}

QIcon ImageList::icon(int index) const
{
    const ListImage* i = images_.Item(index);
    return i ? i->ExtractIcon() : QIcon();
}

} // namespace forms
