#include "platform/forms/treeview.h"

#include "platform/forms/imagelist.h"
#include "platform/forms/vbtypes.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QStyledItemDelegate>

namespace forms {

namespace {
QTreeWidgetItem* parentOrRoot(QTreeWidgetItem* item)
{
    return item->parent() ? item->parent() : item->treeWidget()->invisibleRootItem();
}
} // namespace

// Label editing through the tree's own editor, with the system's before and after events.
class TreeEditDelegate : public QStyledItemDelegate
{
public:
    explicit TreeEditDelegate(TreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        int cancel = 0;
        emit tree_->BeforeLabelEdit(cancel);
        return cancel ? nullptr : QStyledItemDelegate::createEditor(parent, option, index);
    }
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
        const bool accepted = tree_->commitLabel(tree_->itemFromIndex(index), text);
        committing_ = false;
        if (accepted && row.isValid())
            model->setData(row, text, Qt::EditRole);
    }

private:
    mutable bool committing_ = false;
    TreeView* tree_;
};

// ---- Node ----

QString Node::Text() const
{
    return item_->text(0);
}

void Node::Text(const QString& v)
{
    item_->setText(0, v);
}

void Node::Image(int v)
{
    image_ = v;
    tree_->refreshIcon(this);
}

void Node::SelectedImage(int v)
{
    selectedImage_ = v;
    tree_->refreshIcon(this);
}

bool Node::Expanded() const
{
    return item_->isExpanded();
}

void Node::Expanded(bool v)
{
    if (item_->isExpanded() == v)
        return;
    const bool was = tree_->internal_;
    tree_->internal_ = true;
    item_->setExpanded(v);
    tree_->internal_ = was;
    if (v)
        emit tree_->Expand(this);
    else
        emit tree_->Collapse(this);
}

int Node::Children() const
{
    return item_->childCount();
}

Node* Node::Child() const
{
    return item_->childCount() ? tree_->nodeOf(item_->child(0)) : nullptr;
}

Node* Node::Parent() const
{
    return item_->parent() ? tree_->nodeOf(item_->parent()) : nullptr;
}

bool Node::Parent(Node* parent)
{
    if (parent == this)
        return false;
    for (Node* p = parent; p; p = p->Parent())
        if (p == this)
            return false;
    if (parent && parent->tree_ != tree_)
        return false;
    QTreeWidgetItem* from = parentOrRoot(item_);
    from->removeChild(item_);
    (parent ? parent->item_ : tree_->invisibleRootItem())->addChild(item_);
    tree_->refreshIcon(this);
    return true;
}

Node* Node::Next() const
{
    QTreeWidgetItem* p = parentOrRoot(item_);
    const int i = p->indexOfChild(item_);
    return i + 1 < p->childCount() ? tree_->nodeOf(p->child(i + 1)) : nullptr;
}

Node* Node::Previous() const
{
    QTreeWidgetItem* p = parentOrRoot(item_);
    const int i = p->indexOfChild(item_);
    return i > 0 ? tree_->nodeOf(p->child(i - 1)) : nullptr;
}

Node* Node::FirstSibling() const
{
    return tree_->nodeOf(parentOrRoot(item_)->child(0));
}

Node* Node::LastSibling() const
{
    QTreeWidgetItem* p = parentOrRoot(item_);
    return tree_->nodeOf(p->child(p->childCount() - 1));
}

Node* Node::Root() const
{
    const Node* n = this;
    while (n->Parent())
        n = n->Parent();
    return const_cast<Node*>(n);
}

bool Node::Selected() const
{
    return item_->isSelected();
}

void Node::Selected(bool v)
{
    if (v)
        tree_->setCurrentItem(item_);
    else
        item_->setSelected(false);
    tree_->refreshIcon(this);
}

void Node::Checked(bool v)
{
    checked_ = v;
    tree_->applyCheckState(this);
}

void Node::EnsureVisible()
{
    for (Node* p = Parent(); p; p = p->Parent())
        p->Expanded(true);
    tree_->scrollToItem(item_);
}

QString Node::FullPath() const
{
    return Parent() ? Parent()->FullPath() + "\\" + Text() : Text();
}

// ---- TreeNodes ----

Node* TreeNodes::Add(const QVariant& relative, int relationship, const QString& key, const QString& text,
                     int image, int selectedImage)
{
    if (!key.isEmpty() && keys_.contains(key))
        return nullptr;
    Node* rel = nullptr;
    const bool hasRelative =
        relative.isValid() && !(relative.typeId() == QMetaType::QString && relative.toString().isEmpty());
    if (hasRelative) {
        rel = relative.typeId() == QMetaType::QString ? Item(relative.toString()) : Item(relative.toInt());
        if (!rel)
            return nullptr;
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    QTreeWidgetItem* root = tree_->invisibleRootItem();
    if (!rel) {
        if (relationship == tvwFirst)
            root->insertChild(0, item);
        else
            root->addChild(item);
    } else if (relationship == tvwChild) {
        rel->item_->addChild(item);
    } else {
        QTreeWidgetItem* p = parentOrRoot(rel->item_);
        const int at = p->indexOfChild(rel->item_);
        switch (relationship) {
        case tvwFirst:
            p->insertChild(0, item);
            break;
        case tvwNext:
            p->insertChild(at + 1, item);
            break;
        case tvwPrevious:
            p->insertChild(at, item);
            break;
        default:
            p->addChild(item);
            break;
        }
    }
    auto node = std::unique_ptr<Node>(new Node(tree_, item, key));
    Node* raw = node.get();
    raw->image_ = image;
    raw->selectedImage_ = selectedImage;
    raw->index_ = Count() + 1;
    order_.push_back(std::move(node));
    byItem_.insert(item, raw);
    if (!key.isEmpty())
        keys_.insert(key, raw);
    tree_->applyCheckState(raw);
    tree_->refreshIcon(raw);
    return raw;
}

void TreeNodes::Clear()
{
    tree_->dropHighlight_ = nullptr;
    const bool was = tree_->internal_;
    tree_->internal_ = true;
    tree_->clear();
    tree_->internal_ = was;
    byItem_.clear();
    keys_.clear();
    order_.clear();
}

Node* TreeNodes::Item(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return order_[index - 1].get();
}

Node* TreeNodes::Item(const QString& key) const
{
    return keys_.value(key);
}

bool TreeNodes::Remove(int index)
{
    return Remove(Item(index));
}

bool TreeNodes::Remove(const QString& key)
{
    return Remove(Item(key));
}

bool TreeNodes::Remove(Node* node)
{
    if (!node || node->tree_ != tree_)
        return false;
    QList<QTreeWidgetItem*> gone{node->item_};
    for (int i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c)
            gone.append(gone[i]->child(c));
    QTreeWidgetItem* top = node->item_;
    for (QTreeWidgetItem* it : gone) {
        Node* n = byItem_.take(it);
        tree_->forgetNode(n);
        if (!n->key_.isEmpty())
            keys_.remove(n->key_);
    }
    std::erase_if(order_, [&](const std::unique_ptr<Node>& n) { return gone.contains(n->item_); });
    renumber();
    const bool was = tree_->internal_;
    tree_->internal_ = true;
    delete top;
    tree_->internal_ = was;
    return true;
}

bool TreeNodes::Contains(const Node* node) const
{
    if (!node)
        return false;
    for (const auto& n : order_)
        if (n.get() == node)
            return true;
    return false;
}

void TreeNodes::renumber()
{
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i]->index_ = static_cast<int>(i) + 1;
}

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : ItemView(parent), nodes_(this)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new TreeEditDelegate(this));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (Node* n = nodeOf(item))
            emit NodeClick(n);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!internal_)
            if (Node* n = nodeOf(item))
                emit Expand(n);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!internal_)
            if (Node* n = nodeOf(item))
                emit Collapse(n);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        Node* n = nodeOf(item);
        if (internal_ || !n || !checkboxes_)
            return;
        const bool now = item->checkState(0) == Qt::Checked;
        if (now != n->checked_) {
            n->checked_ = now;
            emit NodeCheck(n);
        }
    });
    // A click moves the current item before it selects it, so the pictures follow the
    // selection itself: only a selected node shows its selected picture.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& now, const QItemSelection& before) {
                for (const QItemSelection* s : {&before, &now})
                    for (const QModelIndex& i : s->indexes())
                        if (Node* n = nodeOf(itemFromIndex(i)))
                            refreshIcon(n);
            });
}

TreeView::~TreeView()
{
    internal_ = true;
}

Node* TreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? nullptr : nodeOf(sel.first());
}

void TreeView::SelectedItem(Node* node)
{
    if (node)
        node->Selected(true);
    else
        clearSelection();
}

void TreeView::DropHighlight(Node* node)
{
    if (dropHighlight_ == node)
        return;
    if (dropHighlight_)
        dropHighlight_->item_->setData(0, Qt::BackgroundRole, QVariant());
    dropHighlight_ = node;
    if (node)
        node->item_->setData(0, Qt::BackgroundRole, palette().color(QPalette::Highlight).lighter(150));
}

void TreeView::Checkboxes(bool on)
{
    checkboxes_ = on;
    for (const auto& n : nodes_.order_)
        applyCheckState(n.get());
}

Node* TreeView::HitTest(double x, double y) const
{
    return nodeOf(itemAt(ToPixels(x, y)));
}

void TreeView::ImageList(forms::ImageList* list)
{
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = list;
    if (list)
        connect(list, &forms::ImageList::changed, this, [this] {
            for (const auto& n : nodes_.order_)
                refreshIcon(n.get());
        });
    for (const auto& n : nodes_.order_)
        refreshIcon(n.get());
}

void TreeView::StartLabelEdit()
{
    if (QTreeWidgetItem* item = currentItem())
        editItem(item, 0);
}

void TreeView::OLEDropMode(bool manual)
{
    oleDrop_ = manual;
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void TreeView::Drag(int action)
{
    if (action != 1)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeControlDrag(this));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TreeView::refreshIcon(Node* node)
{
    if (!node)
        return;
    const int i = node->item_->isSelected() && node->selectedImage_ > 0 ? node->selectedImage_ : node->image_;
    node->item_->setIcon(0, images_ && i > 0 ? images_->icon(i) : QIcon());
}

void TreeView::applyCheckState(Node* node)
{
    const bool was = internal_;
    internal_ = true;
    if (checkboxes_) {
        node->item_->setFlags(node->item_->flags() | Qt::ItemIsUserCheckable);
        node->item_->setCheckState(0, node->checked_ ? Qt::Checked : Qt::Unchecked);
    } else {
        node->item_->setFlags(node->item_->flags() & ~Qt::ItemIsUserCheckable);
        node->item_->setData(0, Qt::CheckStateRole, QVariant());
    }
    internal_ = was;
}

void TreeView::forgetNode(Node* node)
{
    if (dropHighlight_ == node)
        dropHighlight_ = nullptr;
}

bool TreeView::commitLabel(QTreeWidgetItem* item, QString& text)
{
    if (!nodeOf(item))
        return false;
    int cancel = 0;
    emit AfterLabelEdit(cancel, text);
    return cancel == 0;
}

void TreeView::keyPressEvent(QKeyEvent* e)
{
    // Moving the selection with the keys is a node click too.
    QTreeWidgetItem* before = currentItem();
    Control<QTreeWidget>::keyPressEvent(e);
    if (currentItem() != before)
        if (Node* n = nodeOf(currentItem()))
            emit NodeClick(n);
}

void TreeView::dropEvent(QDropEvent* e)
{
    const QPointer<TreeView> alive(this);
    ItemView::dropEvent(e);
    if (alive)
        DropHighlight(nullptr);
}

void TreeView::dragLeaveEvent(QDragLeaveEvent* e)
{
    e->accept();
}

} // namespace forms
