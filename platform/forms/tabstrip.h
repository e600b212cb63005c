#pragma once
// Tab strip: keyed tabs, the selected tab, the client area below the tabs (in twips of the
// strip's parent), a fixed tab width; Click when the selection changes.
#include "platform/forms/control.h"
#include "platform/forms/imagelist.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QTabBar;

namespace forms {

class ImageList;
class TabStrip;

class Tab
{
public:
    int Index() const;
    QString Key() const { return key_; }
    QString Caption() const;
    void Caption(const QString& v);
    bool Selected() const;
    void Selected(bool v);
    int Image() const { return image_; }
    void Image(int v);
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    QString ToolTipText() const;
    void ToolTipText(const QString& v);

private:
    friend class TabCollection;
    friend class TabStrip;
    Tab(TabStrip* strip, const QString& key) : strip_(strip), key_(key) {}
    TabStrip* strip_;
    QString key_, tag_;
    int image_ = 0;
};

class TabCollection
{
public:
    Tab* Add(int index = 0, const QString& key = {}, const QString& caption = {}, int image = 0);
    Tab* Item(int index) const;
    Tab* Item(const QString& key) const;
    Tab* operator()(int index) const { return Item(index); }
    int Count() const { return static_cast<int>(tabs_.size()); }
    bool Remove(int index);
    void Clear();

private:
    friend class TabStrip;
    friend class Tab;
    explicit TabCollection(TabStrip* strip) : strip_(strip) {}
    TabStrip* strip_;
    std::vector<std::unique_ptr<Tab>> tabs_;
};

class TabStrip : public Control<QWidget>
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    TabCollection& Tabs() { return tabs_; }
    Tab* SelectedItem() const;
    void SelectedItem(Tab* tab); // raises Click when the selection changes
    double ClientLeft() const;
    double ClientTop() const;
    double ClientWidth() const;
    double ClientHeight() const;
    double TabFixedWidth() const { return ToTwips(fixedWidth_); }
    void TabFixedWidth(double twips);
    void ImageList(forms::ImageList* list);
    QTabBar* bar() const { return bar_; }

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    friend class Tab;
    friend class TabCollection;
    void refreshIcons();
    void applyWidth();
    QTabBar* bar_;
    TabCollection tabs_;
    QPointer<forms::ImageList> images_;
    int fixedWidth_ = 0;
    bool internal_ = false;
};

} // namespace forms
