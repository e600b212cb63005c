#pragma once
// Tree view of the common controls over QTreeWidget: nodes with keys unique per tree, 1-based
// indexes in the order of adding, images from an image list, check boxes, label editing,
// drop highlight, hit testing and the drag and drop events the windows handle.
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
class TreeView;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
enum LabelEditMode { lvwAutomatic = 0, lvwManual = 1 };

class Node
{
public:
    QString Text() const;
    void Text(const QString& v);
    QString Key() const { return key_; }
    QString Tag() const { return tag_; }
    void Tag(const QString& v) { tag_ = v; }
    int Index() const { return index_; }
    int Image() const { return image_; }
    void Image(int v);
    int SelectedImage() const { return selectedImage_; }
    void SelectedImage(int v);
    bool Expanded() const;
    void Expanded(bool v); // expanding raises the tree's Expand event, as the user's click does
    int Children() const;
    Node* Child() const; // the first child
    Node* Parent() const;
    // Moves the node with its subtree under `parent` (nullptr: to the top level), as last child.
    // Fails when `parent` is the node itself or lies below it.
    bool Parent(Node* parent);
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;
    bool Selected() const;
    void Selected(bool v);
    bool Checked() const { return checked_; }
    void Checked(bool v);
    void EnsureVisible();
    QString FullPath() const;
    TreeView* treeView() const { return tree_; }
    QTreeWidgetItem* item() const { return item_; }

private:
    friend class TreeView;
    friend class TreeNodes;
    Node(TreeView* tree, QTreeWidgetItem* item, const QString& key) : tree_(tree), item_(item), key_(key) {}
    TreeView* tree_;
    QTreeWidgetItem* item_;
    QString key_, tag_;
    int index_ = 0, image_ = 0, selectedImage_ = 0;
    bool checked_ = false;
};

class TreeNodes
{
public:
    // `relative` is a key or a 1-based index (empty: none, a top-level node). Fails (nullptr)
    // when the key is taken, or the relative does not exist.
    Node* Add(const QVariant& relative = {}, int relationship = tvwLast, const QString& key = {},
              const QString& text = {}, int image = 0, int selectedImage = 0);
    void Clear();
    int Count() const { return static_cast<int>(order_.size()); }
    Node* Item(int index) const;
    Node* Item(const QString& key) const;
    Node* operator()(int index) const { return Item(index); }
    Node* operator()(const QString& key) const { return Item(key); }
    bool Remove(int index);
    bool Remove(const QString& key);
    bool Remove(Node* node);
    // Whether a node a caller kept is still in the tree (Remove and Clear free nodes).
    bool Contains(const Node* node) const;

private:
    friend class TreeView;
    friend class Node;
    explicit TreeNodes(TreeView* tree) : tree_(tree) {}
    void renumber();
    TreeView* tree_;
    std::vector<std::unique_ptr<Node>> order_;
    QHash<QString, Node*> keys_;
    QHash<QTreeWidgetItem*, Node*> byItem_;
};

class TreeView : public ItemView
{
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    TreeNodes& Nodes() { return nodes_; }
    Node* SelectedItem() const;
    void SelectedItem(Node* node);
    Node* DropHighlight() const { return dropHighlight_; }
    void DropHighlight(Node* node);
    bool Checkboxes() const { return checkboxes_; }
    void Checkboxes(bool on); // may be switched while nodes exist; they keep their Checked value
    // The node at a point given in twips of the tree's client area; nullptr over empty space.
    Node* HitTest(double x, double y) const;
    forms::ImageList* imageList() const { return images_; }
    void ImageList(forms::ImageList* list);
    int LabelEdit() const { return labelEdit_; }
    void LabelEdit(int mode) { labelEdit_ = mode; }
    void StartLabelEdit(); // edits the selected node's text
    bool OLEDropMode() const { return oleDrop_; }
    void OLEDropMode(bool manual);
    // Begins a drag of this control (the system's Drag vbBeginDrag); targets get DragOver/DragDrop.
    void Drag(int action = 1);
    Node* nodeOf(QTreeWidgetItem* item) const { return nodes_.byItem_.value(item); }

signals:
    void NodeClick(forms::Node* node);
    void Expand(forms::Node* node);
    void Collapse(forms::Node* node);
    void NodeCheck(forms::Node* node);
    void BeforeLabelEdit(int& Cancel);
    void AfterLabelEdit(int& Cancel, QString& NewString);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    // A drop ends with the drop handlers, taken or declined: its highlight goes with it.
    void dropEvent(QDropEvent* e) override;

private:
    friend class Node;
    friend class TreeNodes;
    friend class TreeEditDelegate;
    void refreshIcon(Node* node);
    void applyCheckState(Node* node);
    void forgetNode(Node* node);
    bool commitLabel(QTreeWidgetItem* item, QString& text);

    TreeNodes nodes_;
    QPointer<forms::ImageList> images_;
    Node* dropHighlight_ = nullptr;
    bool checkboxes_ = false;
    int labelEdit_ = lvwAutomatic;
    bool internal_ = false; // changes made by code raise no check events
};

} // namespace forms
