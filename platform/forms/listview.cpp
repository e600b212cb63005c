#include "platform/forms/listview.h"

#include "platform/forms/imagelist.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <algorithm>

namespace forms {

class ListEditDelegate : public QStyledItemDelegate
{
public:
    explicit ListEditDelegate(ListView* view) : QStyledItemDelegate(view), view_(view) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        // The after-edit handler may ask the user, refill the control or end the edit; the
        // commit that starts meanwhile is this one, and the row may be gone when it returns.
        if (committing_)
            return;
        committing_ = true;
        const QPersistentModelIndex row(index);
        QString text = line->text();
        const bool accepted = view_->commitLabel(view_->itemFromIndex(index), text);
        committing_ = false;
        if (accepted && row.isValid())
            model->setData(row, text, Qt::EditRole);
    }

private:
    mutable bool committing_ = false;
    ListView* view_;
};

namespace {
Qt::Alignment alignmentOf(int a)
{
    switch (a) {
    case lvwColumnRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case lvwColumnCenter:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// ---- ColumnHeader ----

int ColumnHeader::Index() const
{
    const auto& c = view_->columns_.cols_;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].get() == this)
            return static_cast<int>(i) + 1;
    return 0;
}

QString ColumnHeader::Text() const
{
    return view_->headerItem()->text(Index() - 1);
}

void ColumnHeader::Text(const QString& v)
{
    view_->headerItem()->setText(Index() - 1, v);
}

double ColumnHeader::Width() const
{
    return ToTwips(view_->columnWidth(Index() - 1));
}

void ColumnHeader::Width(double twips)
{
    view_->setColumnWidth(Index() - 1, std::max(0, ToPixels(twips)));
}

void ColumnHeader::Alignment(int v)
{
    alignment_ = v;
    const int col = Index() - 1;
    view_->headerItem()->setTextAlignment(col, alignmentOf(v));
    for (int i = 0; i < view_->topLevelItemCount(); ++i)
        view_->topLevelItem(i)->setTextAlignment(col, alignmentOf(v));
}

ColumnHeader* ColumnHeaderCollection::Add(int index, const QString& key, const QString& text, double width,
                                          int alignment)
{
    if ((!key.isEmpty() && Item(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    auto col = std::unique_ptr<ColumnHeader>(new ColumnHeader(view_, key));
    ColumnHeader* raw = col.get();
    const int at = index == 0 ? Count() : index - 1;
    QStringList labels;
    for (int i = 0; i < Count(); ++i)
        labels << view_->headerItem()->text(i);
    QList<int> widths;
    for (int i = 0; i < Count(); ++i)
        widths << view_->columnWidth(i);
    cols_.insert(cols_.begin() + at, std::move(col));
    labels.insert(at, text);
    widths.insert(at, width < 0 ? 96 : ToPixels(width));
    view_->setColumnCount(Count());
    view_->setHeaderLabels(labels);
    for (int i = 0; i < Count(); ++i)
        view_->setColumnWidth(i, widths[i]);
    raw->Alignment(alignment);
    return raw;
}

ColumnHeader* ColumnHeaderCollection::Item(int index) const
{
    return index >= 1 && index <= Count() ? cols_[index - 1].get() : nullptr;
}

ColumnHeader* ColumnHeaderCollection::Item(const QString& key) const
{
    for (const auto& c : cols_)
        if (!key.isEmpty() && c->key_ == key)
            return c.get();
    return nullptr;
}

void ColumnHeaderCollection::Clear()
{
    cols_.clear();
    view_->setColumnCount(1);
    view_->setHeaderLabels({QString()});
}

// ---- ListItem ----

int ListItem::Index() const
{
    return view_->indexOfTopLevelItem(item_) + 1;
}

QString ListItem::Text() const
{
    return item_->text(0);
}

void ListItem::Text(const QString& v)
{
    item_->setText(0, v);
}

QString ListItem::SubItems(int i) const
{
    return i >= 1 ? item_->text(i) : QString();
}

void ListItem::SubItems(int i, const QString& v)
{
    if (i < 1)
        return;
    view_->ensureColumns(i + 1);
    item_->setText(i, v);
}

void ListItem::SmallIcon(int v)
{
    smallIcon_ = v;
    view_->refreshIcon(this);
}

bool ListItem::Selected() const
{
    return item_->isSelected();
}

void ListItem::Selected(bool v)
{
    item_->setSelected(v);
}

void ListItem::Checked(bool v)
{
    checked_ = v;
    view_->applyCheckState(this);
}

void ListItem::EnsureVisible()
{
    view_->scrollToItem(item_);
}

// ---- ListViewItems ----

ListItem* ListViewItems::Add(int index, const QString& key, const QString& text, int icon, int smallIcon)
{
    if ((!key.isEmpty() && keys_.contains(key)) || index < 0 || index > Count() + 1)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    for (int c = 0; c < view_->columns_.Count(); ++c)
        item->setTextAlignment(c, alignmentOf(view_->columns_.cols_[c]->Alignment()));
    int at = index == 0 ? Count() : index - 1;
    if (view_->sorted_ && index == 0)
        at = view_->sortedPosition(item);
    view_->insertTopLevelItem(at, item);
    auto li = std::unique_ptr<ListItem>(new ListItem(view_, item, key));
    ListItem* raw = li.get();
    raw->smallIcon_ = smallIcon;
    owned_.push_back(std::move(li));
    byItem_.insert(item, raw);
    if (!key.isEmpty())
        keys_.insert(key, raw);
    view_->applyCheckState(raw);
    view_->refreshIcon(raw);
    return raw;
}

ListItem* ListViewItems::Item(int index) const
{
    return byItem_.value(view_->topLevelItem(index - 1));
}

ListItem* ListViewItems::Item(const QString& key) const
{
    return keys_.value(key);
}

int ListViewItems::Count() const
{
    return view_->topLevelItemCount();
}

bool ListViewItems::Remove(int index)
{
    return Remove(Item(index));
}

bool ListViewItems::Remove(const QString& key)
{
    return Remove(Item(key));
}

bool ListViewItems::Remove(ListItem* li)
{
    if (!li || li->view_ != view_)
        return false;
    QTreeWidgetItem* item = li->item_;
    byItem_.remove(item);
    if (!li->key_.isEmpty())
        keys_.remove(li->key_);
    std::erase_if(owned_, [&](const std::unique_ptr<ListItem>& p) { return p.get() == li; });
    const bool was = view_->internal_;
    view_->internal_ = true;
    delete item;
    view_->internal_ = was;
    return true;
}

void ListViewItems::Clear()
{
    const bool was = view_->internal_;
    view_->internal_ = true;
    view_->clear();
    view_->internal_ = was;
    byItem_.clear();
    keys_.clear();
    owned_.clear();
}

bool ListViewItems::Contains(const ListItem* item) const
{
    // A wrapper that has gone with its row is only compared, never read.
    const bool ours = std::any_of(owned_.begin(), owned_.end(),
                                  [&](const std::unique_ptr<ListItem>& p) { return p.get() == item; });
    return item && ours && view_->indexOfTopLevelItem(item->item_) >= 0;
}

// ---- ListView ----

ListView::ListView(QWidget* parent) : ItemView(parent), columns_(this), items_(this)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new ListEditDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (ColumnHeader* c = columns_.Item(section + 1))
            emit ColumnClick(c);
    });
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (ListItem* li = itemOf(item))
            emit ItemClick(li);
    });
    // Rows that leave the list by any other way than the collection take their wrappers along.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!internal_ && !parent.isValid())
                    forgetRows(first, last);
            });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        ListItem* li = itemOf(item);
        if (internal_ || !li || !checkboxes_)
            return;
        const bool now = item->checkState(0) == Qt::Checked;
        if (now != li->checked_) {
            li->checked_ = now;
            emit ItemCheck(li);
        }
    });
}

ListView::~ListView()
{
    internal_ = true;
}

ListItem* ListView::SelectedItem() const
{
    QTreeWidgetItem* cur = currentItem();
    if (cur && cur->isSelected())
        return itemOf(cur);
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : itemOf(sel.first());
}

void ListView::SelectedItem(ListItem* item)
{
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item->item_);
    item->item_->setSelected(true);
}

ListItem* ListView::FindItem(const QString& text, int where, int start, int match) const
{
    for (int i = std::max(1, start); i <= items_.Count(); ++i) {
        ListItem* li = items_.Item(i);
        QStringList candidates;
        if (where == lvwText)
            candidates << li->Text();
        else if (where == lvwTag)
            candidates << li->Tag();
        else
            for (int c = 1; c < columnCount(); ++c)
                candidates << li->SubItems(c);
        for (const QString& s : candidates) {
            // A whole word: the text begins with it and no letter or digit follows.
            bool hit = s.startsWith(text, Qt::CaseInsensitive);
            if (hit && match == lvwWholeWord && s.size() > text.size())
                hit = !s.at(text.size()).isLetterOrNumber();
            if (hit)
                return li;
        }
    }
    return nullptr;
}

ListItem* ListView::HitTest(double x, double y) const
{
    return itemOf(itemAt(ToPixels(x, y)));
}

void ListView::Sorted(bool v)
{
    sorted_ = v;
    if (v)
        resort();
}

void ListView::SortKey(int column)
{
    sortKey_ = std::max(0, column);
    if (sorted_)
        resort();
}

void ListView::SortOrder(int order)
{
    sortOrder_ = order;
    if (sorted_)
        resort();
}

bool ListView::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::MultiSelect(bool v)
{
    setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::Checkboxes(bool v)
{
    checkboxes_ = v;
    for (int i = 1; i <= items_.Count(); ++i)
        applyCheckState(items_.Item(i));
}

void ListView::LabelEdit(int mode)
{
    labelEdit_ = mode;
    setEditTriggers(mode == 0 ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

void ListView::StartLabelEdit()
{
    if (QTreeWidgetItem* item = currentItem())
        editItem(item, 0);
}

void ListView::SmallIcons(forms::ImageList* list)
{
    if (smallIcons_)
        disconnect(smallIcons_, nullptr, this, nullptr);
    smallIcons_ = list;
    if (list)
        connect(list, &forms::ImageList::changed, this, [this] {
            for (int i = 1; i <= items_.Count(); ++i)
                refreshIcon(items_.Item(i));
        });
    for (int i = 1; i <= items_.Count(); ++i)
        refreshIcon(items_.Item(i));
}

void ListView::OLEDragMode(bool automatic)
{
    setDragEnabled(automatic);
    setDragDropMode(automatic ? (oleDrop_ ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                              : (oleDrop_ ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop));
}

void ListView::OLEDropMode(bool manual)
{
    oleDrop_ = manual;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    OLEDragMode(dragEnabled());
}

void ListView::refreshIcon(ListItem* li)
{
    if (li)
        li->item_->setIcon(0,
                           smallIcons_ && li->smallIcon_ > 0 ? smallIcons_->icon(li->smallIcon_) : QIcon());
}

void ListView::applyCheckState(ListItem* li)
{
    const bool was = internal_;
    internal_ = true;
    if (checkboxes_) {
        li->item_->setFlags(li->item_->flags() | Qt::ItemIsUserCheckable);
        li->item_->setCheckState(0, li->checked_ ? Qt::Checked : Qt::Unchecked);
    } else {
        li->item_->setFlags(li->item_->flags() & ~Qt::ItemIsUserCheckable);
        li->item_->setData(0, Qt::CheckStateRole, QVariant());
    }
    internal_ = was;
}

namespace {
bool lessText(const QString& a, const QString& b, bool descending)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return descending ? c > 0 : c < 0;
}
} // namespace

int ListView::sortedPosition(const QTreeWidgetItem* item) const
{
    const QString key = item->text(sortKey_);
    const bool desc = sortOrder_ == lvwDescending;
    int lo = 0, hi = topLevelItemCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (lessText(key, topLevelItem(mid)->text(sortKey_), desc))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void ListView::resort()
{
    const bool was = internal_;
    internal_ = true;
    QTreeWidgetItem* cur = currentItem();
    QList<QTreeWidgetItem*> sel = selectedItems();
    QList<QTreeWidgetItem*> all;
    while (topLevelItemCount())
        all << takeTopLevelItem(0);
    const bool desc = sortOrder_ == lvwDescending;
    const int key = sortKey_;
    std::stable_sort(all.begin(), all.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return lessText(a->text(key), b->text(key), desc);
    });
    addTopLevelItems(all);
    if (cur)
        setCurrentItem(cur);
    for (QTreeWidgetItem* s : sel)
        s->setSelected(true);
    internal_ = was;
}

void ListView::ensureColumns(int n)
{
    if (columnCount() < n)
        setColumnCount(n);
}

bool ListView::commitLabel(QTreeWidgetItem* item, QString& text)
{
    if (!itemOf(item))
        return false;
    int cancel = 0;
    emit AfterLabelEdit(cancel, text);
    return cancel == 0;
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    int code = KeyCodeOf(e);
    if (code) {
        emit KeyDown(code, ShiftOf(e->modifiers()));
        if (code == 0)
            return;
    }
    Control<QTreeWidget>::keyPressEvent(e);
}

void ListView::keyReleaseEvent(QKeyEvent* e)
{
    int code = KeyCodeOf(e);
    if (code)
        emit KeyUp(code, ShiftOf(e->modifiers()));
    Control<QTreeWidget>::keyReleaseEvent(e);
}

void ListView::forgetRows(int first, int last)
{
    for (int r = first; r <= last; ++r) {
        ListItem* li = itemOf(topLevelItem(r));
        if (!li)
            continue;
        items_.byItem_.remove(li->item_);
        if (!li->key_.isEmpty())
            items_.keys_.remove(li->key_);
        std::erase_if(items_.owned_, [&](const std::unique_ptr<ListItem>& p) { return p.get() == li; });
    }
}

void ListView::startDrag(Qt::DropActions supportedActions)
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    QMimeData* data = mimeData(rows);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(supportedActions, Qt::CopyAction);
}

QStringList ListView::mimeTypes() const
{
    return {"text/plain"};
}

QMimeData* ListView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QStringList texts;
    for (QTreeWidgetItem* i : items)
        texts << i->text(0);
    auto* m = new QMimeData;
    m->setText(texts.join("\r\n"));
    return m;
}

} // namespace forms
