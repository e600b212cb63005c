#pragma once
// List view of the common controls in report view, over QTreeWidget: column headers, items
// with sub-items, keys, tags, small icons, several selected rows, check boxes, FindItem,
// sorting, label editing, and the click, key, mouse and drag and drop events.
#include "platform/forms/dataobject.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/itemview.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace forms {

class ImageList;
class ListView;

enum ColumnAlignment { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum FindWhere { lvwText = 0, lvwSubItem = 1, lvwTag = 2 };
enum FindMatch { lvwWholeWord = 0, lvwPartial = 1 };
enum SortOrder { lvwAscending = 0, lvwDescending = 1 };

class ColumnHeader
{
public:
    int Index() const;
    QString Key() const { return key_; }
    QString Text() const;
    void Text(const QString& v);
    double Width() const;
    void Width(double twips);
    int Alignment() const { return alignment_; }
    void Alignment(int v);
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }

private:
    friend class ColumnHeaderCollection;
    ColumnHeader(ListView* view, const QString& key) : view_(view), key_(key) {}
    ListView* view_;
    QString key_, tag_;
    int alignment_ = lvwColumnLeft;
};

class ColumnHeaderCollection
{
public:
    // Index 0 appends. Width in twips (negative: a default width).
    ColumnHeader* Add(int index = 0, const QString& key = {}, const QString& text = {}, double width = -1,
                      int alignment = lvwColumnLeft);
    ColumnHeader* Item(int index) const;
    ColumnHeader* Item(const QString& key) const;
    ColumnHeader* operator()(int index) const { return Item(index); }
    int Count() const { return static_cast<int>(cols_.size()); }
    void Clear();

private:
    friend class ListView;
    friend class ColumnHeader;
    friend class ListViewItems;
    explicit ColumnHeaderCollection(ListView* view) : view_(view) {}
    ListView* view_;
    std::vector<std::unique_ptr<ColumnHeader>> cols_;
};

class ListItem
{
public:
    int Index() const; // 1-based position in the list as it now stands
    QString Key() const { return key_; }
    QString Text() const;
    void Text(const QString& v);
    // Sub-item i (1-based, the column i + 1); reading past the columns gives the empty text.
    QString SubItems(int i) const;
    void SubItems(int i, const QString& v);
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    int SmallIcon() const { return smallIcon_; }
    void SmallIcon(int v);
    bool Selected() const;
    void Selected(bool v);
    bool Checked() const { return checked_; }
    void Checked(bool v);
    void EnsureVisible();
    ListView* listView() const { return view_; }
    QTreeWidgetItem* item() const { return item_; }

private:
    friend class ListView;
    friend class ListViewItems;
    ListItem(ListView* view, QTreeWidgetItem* item, const QString& key) : view_(view), item_(item), key_(key)
    {
    }
    ListView* view_;
    QTreeWidgetItem* item_;
    QString key_, tag_;
    int smallIcon_ = 0;
    bool checked_ = false;
};

class ListViewItems
{
public:
    // Index 0 appends (in a sorted list the item goes to its sorted place). Fails (nullptr)
    // when the key is taken or the index lies past the end.
    ListItem* Add(int index = 0, const QString& key = {}, const QString& text = {}, int icon = 0,
                  int smallIcon = 0);
    ListItem* Add(const QString& text) { return Add(0, {}, text); }
    ListItem* Item(int index) const;
    ListItem* Item(const QString& key) const;
    ListItem* operator()(int index) const { return Item(index); }
    int Count() const;
    bool Remove(int index);
    bool Remove(const QString& key);
    bool Remove(ListItem* item);
    void Clear(); // items held by callers are gone afterwards: check them with Contains
    bool Contains(const ListItem* item) const;

private:
    friend class ListView;
    explicit ListViewItems(ListView* view) : view_(view) {}
    ListView* view_;
    QHash<QTreeWidgetItem*, ListItem*> byItem_;
    QHash<QString, ListItem*> keys_;
    std::vector<std::unique_ptr<ListItem>> owned_;
};

class ListView : public ItemView
{
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ColumnHeaderCollection& ColumnHeaders() { return columns_; }
    ListViewItems& ListItems() { return items_; }
    ListItem* SelectedItem() const;
    void SelectedItem(ListItem* item);
    // The first item from `start` on whose text (or sub-item, or tag) begins with `text`, ignoring
    // case: as a whole word (lvwWholeWord) or as any leading part (lvwPartial); nullptr when none.
    ListItem* FindItem(const QString& text, int where = lvwText, int start = 1,
                       int match = lvwWholeWord) const;
    ListItem* HitTest(double x, double y) const;
    bool Sorted() const { return sorted_; }
    void Sorted(bool v);
    int SortKey() const { return sortKey_; }
    void SortKey(int column);
    int SortOrder() const { return sortOrder_; }
    void SortOrder(int order);
    bool MultiSelect() const;
    void MultiSelect(bool v);
    bool Checkboxes() const { return checkboxes_; }
    void Checkboxes(bool v);
    int LabelEdit() const { return labelEdit_; }
    void LabelEdit(int mode);
    void StartLabelEdit();
    void HideColumnHeaders(bool v) { setHeaderHidden(v); }
    ImageList* smallIcons() const { return smallIcons_; }
    void SmallIcons(forms::ImageList* list);
    void OLEDragMode(bool automatic); // rows can be dragged out as text
    void OLEDropMode(bool manual);    // drops raise OLEDragOver/OLEDragDrop
    ListItem* itemOf(QTreeWidgetItem* item) const { return items_.byItem_.value(item); }

signals:
    void ItemClick(forms::ListItem* item);
    void ItemCheck(forms::ListItem* item);
    void ColumnClick(forms::ColumnHeader* column);
    void KeyDown(int& KeyCode, int Shift); // setting KeyCode to 0 keeps the key from the list
    void KeyUp(int& KeyCode, int Shift);
    void AfterLabelEdit(int& Cancel, QString& NewString);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    // Rows dragged out stay: the target decides what a drop does, never the list.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    friend class ListItem;
    friend class ListViewItems;
    friend class ColumnHeaderCollection;
    friend class ColumnHeader;
    friend class ListEditDelegate;
    void refreshIcon(ListItem* item);
    void applyCheckState(ListItem* item);
    void resort();
    int sortedPosition(const QTreeWidgetItem* item) const;
    void ensureColumns(int n);
    bool commitLabel(QTreeWidgetItem* item, QString& text);
    void forgetRows(int first, int last);

    ColumnHeaderCollection columns_;
    ListViewItems items_;
    QPointer<forms::ImageList> smallIcons_;
    bool sorted_ = false, checkboxes_ = false;
    int sortKey_ = 0, sortOrder_ = lvwAscending, labelEdit_ = 0;
    bool internal_ = false;
    QPoint pressPos_;
};

} // namespace forms
