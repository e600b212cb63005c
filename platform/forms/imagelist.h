#pragma once
// Image list: pictures by 1-based index or key, lent to trees, lists, toolbars and tabs.
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace forms {

class ListImage
{
public:
    int Index() const { return index_; }
    QString Key() const { return key_; }
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    QImage Picture() const { return picture_; }
    QIcon ExtractIcon() const;

private:
    friend class ListImageCollection;
    int index_ = 0;
    QString key_, tag_;
    QImage picture_;
};

class ImageList;

class ListImageCollection
{
public:
    // Index 0 appends; a key already in the list, or an index past the end, adds nothing.
    ListImage* Add(int index = 0, const QString& key = {}, const QImage& picture = {});
    ListImage* Item(int index) const;
    ListImage* Item(const QString& key) const;
    int Count() const { return static_cast<int>(items_.size()); }
    bool Remove(int index);
    bool Remove(const QString& key);
    void Clear();

private:
    friend class ImageList;
    explicit ListImageCollection(ImageList* owner) : owner_(owner) {}
    void renumber();
    ImageList* owner_;
    std::vector<std::unique_ptr<ListImage>> items_;
};

class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);
    ListImageCollection& ListImages() { return images_; }
    const ListImageCollection& ListImages() const { return images_; }
    int ImageWidth() const { return width_; }
    void ImageWidth(int px) { width_ = px; }
    int ImageHeight() const { return height_; }
    void ImageHeight(int px) { height_ = px; }
    // The icon of image `index` (1-based); an empty icon when there is none.
    QIcon icon(int index) const;

signals:
    void changed();

private:
    friend class ListImageCollection;
    ListImageCollection images_;
    int width_ = 16, height_ = 16;
};

} // namespace forms
