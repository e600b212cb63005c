// Filling the caller's tree, lists and combos from the open bank.
#include "controls/FCombo.h"
#include "engine/clsRegEx_impl.h"
#include "platform/ado/sql.h"
#include "platform/forms/listview.h"
#include "platform/forms/treeview.h"
#include "platform/win/vb.h"

namespace {

constexpr int kImageTop = 1, kImageLeaf = 2, kImageSelected = 3, kImageMiddle = 4;
const QString kPlaceholder = QStringLiteral("***");

QString fieldText(ado::Recordset& rs, const QString& name)
{
    const ado::Field f = rs.Fields(name);
    if (!f.isValid() || ado::IsNull(f.Value()))
        return QString();
    return f.Value().toString();
}

// A Boolean column as VB reads it: any non-zero number or the text True.
bool fieldTrue(const QVariant& v)
{
    if (ado::IsNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare("true", Qt::CaseInsensitive) == 0 || (vb::IsNumeric(s) && vb::Val(s) != 0);
    }
    return v.toDouble() != 0;
}

// A key of its own for every part: two parts may begin with the same two characters.
QString uniqueKey(forms::TreeNodes& nodes, const QString& wanted)
{
    if (!nodes.Item(wanted))
        return wanted;
    for (int n = 2;; ++n) {
        const QString key = wanted + "#" + QString::number(n);
        if (!nodes.Item(key))
            return key;
    }
}

forms::Node* addBranch(forms::TreeNodes& nodes, forms::Node* parent, const QString& text)
{
    forms::Node* node =
        nodes.Add(parent->Index(), forms::tvwChild, QString(), text, kImageMiddle, kImageSelected);
    if (!node)
        return nullptr;
    nodes.Add(node->Index(), forms::tvwChild, QString(), kPlaceholder);
    node->Tag(text);
    return node;
}

} // namespace

void clsRegEx::AddTvwc(bool BLoZhang, bool mExpanded)
{
    if (!TreeVObj_)
        return;
    forms::TreeNodes& nodes = TreeVObj_->Nodes();
    nodes.Clear();
    if (conn().State() != ado::adStateOpen)
        return;

    if (BLoZhang) {
        ado::Recordset parts;
        // Read-only sets: the tree only reads, and a keyset would hold every row first.
        if (!parts.Open("select DISTINCT 篇 from 章节表", conn(), ado::adOpenForwardOnly,
                        ado::adLockReadOnly))
            return;
        for (; !parts.EOF(); parts.MoveNext()) {
            const QString part = fieldText(parts, "篇");
            forms::Node* top =
                nodes.Add(QVariant(), forms::tvwLast, uniqueKey(nodes, vb::Left(part, 2)), part, kImageTop);
            if (!top)
                return;
            ado::Recordset chapters;
            if (!chapters.Open("select DISTINCT 章 from 章节表 where 篇 =" + sql::text(part), conn(),
                               ado::adOpenForwardOnly, ado::adLockReadOnly))
                continue;
            for (; !chapters.EOF(); chapters.MoveNext()) {
                forms::Node* node = addBranch(nodes, top, fieldText(chapters, "章"));
                if (!node)
                    return;
                // Expanding raises the window's Expand event, which fills the chapter at once.
                if (TreeVObj_->Checkboxes() || mExpanded)
                    node->Expanded(true);
            }
        }
    } else {
        ado::Recordset modules;
        const bool opened = modules.Open("select DISTINCT 模块 from 套题表", conn(), ado::adOpenKeyset,
                                         ado::adLockPessimistic);
        forms::Node* root =
            nodes.Add(QVariant(), forms::tvwLast, QStringLiteral("内部"),
                      FileMdb_ + QStringLiteral("-拖放到此取消套题"), kImageTop, kImageSelected);
        if (!opened || !root)
            return;
        for (; !modules.EOF(); modules.MoveNext()) {
            forms::Node* node = addBranch(nodes, root, fieldText(modules, "模块"));
            if (!node)
                return;
            if (mExpanded)
                node->Expanded(true);
        }
    }
    if (forms::Node* second = nodes.Item(2))
        second->Selected(true);
}

void clsRegEx::TreeViewNo(const QString& IsZhang, forms::Node* mNodeTag)
{
    if (!mNodeTag || !TreeVObj_ || mNodeTag->treeView() != TreeVObj_)
        return;
    const QString tag = sql::text(vb::Trim(mNodeTag->Tag()));
    QString statement;
    QString field;
    if (IsZhang.compare("章节", Qt::CaseInsensitive) == 0) {
        statement = "Select * From 章节表 Where 章=" + tag;
        field = QStringLiteral("章节");
    } else if (IsZhang.compare("套题", Qt::CaseInsensitive) == 0) {
        statement = "Select * From 套题表 Where 模块=" + tag;
        field = QStringLiteral("套题");
    } else if (IsZhang.compare("知识", Qt::CaseInsensitive) == 0) {
        statement = "Select * From 知识表 Where 章节=" + tag;
        field = QStringLiteral("知识");
    } else {
        return;
    }
    ado::Recordset rs;
    if (!rs.Open(statement, conn(), ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    forms::TreeNodes& nodes = TreeVObj_->Nodes();
    for (; !rs.EOF(); rs.MoveNext())
        nodes.Add(mNodeTag->Index(), forms::tvwChild, QString(), fieldText(rs, field), kImageLeaf,
                  kImageSelected);
}

void clsRegEx::ComboMdb(const QString& IniStr, controls::FCombo* comBo, forms::ListView* ListBo)
{
    if (comBo)
        comBo->Clear();
    if (ListBo)
        ListBo->ListItems().Clear();
    // The table name is the engine's own word; nothing else becomes part of the statement.
    if (IniStr != QStringLiteral("题型") && IniStr != QStringLiteral("能力"))
        return;
    const bool types = IniStr == QStringLiteral("题型");
    ado::Recordset rs;
    if (!rs.Open("select * from " + IniStr + "表", conn(), ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    for (; !rs.EOF(); rs.MoveNext()) {
        const QString name = fieldText(rs, IniStr);
        if (ListBo) {
            if (forms::ListItem* item = ListBo->ListItems().Add(0, QString(), name, 0, 2)) {
                if (types) {
                    item->SubItems(3, fieldTrue(rs.Fields("第一卷").Value()) ? QStringLiteral("是")
                                                                             : QStringLiteral("否"));
                    item->SubItems(4, fieldText(rs, "默认"));
                }
                item->Tag(fieldText(rs, "编号"));
            }
        }
        if (comBo)
            comBo->AddItem(name);
    }
    if (comBo && comBo->ListCount() > 0)
        comBo->ListIndex(0);
}

QString clsRegEx::SearchFile(const QString& SQLdb, bool IsNotImage)
{
    if (!ListVObj_)
        return QStringLiteral("共找到0个");
    forms::ListViewItems& items = ListVObj_->ListItems();
    ado::Recordset rs;
    const bool opened = rs.Open(SQLdb, conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    items.Clear();
    if (opened) {
        // The list is filled in one go and shown once.
        ListVObj_->setUpdatesEnabled(false);
        const ado::Field type = rs.Fields("题型"), ability = rs.Fields("能力"), number = rs.Fields("编号");
        for (; !rs.EOF(); rs.MoveNext()) {
            const QString typeText = ado::IsNull(type.Value()) ? QString() : type.Value().toString();
            forms::ListItem* item = items.Add(0, QString(), typeText, 0, IsNotImage ? 5 : 0);
            if (!item)
                continue;
            // The whole name: a type that begins another type's name is still its own row.
            if (TxListObj_) {
                if (forms::ListItem* found =
                        TxListObj_->FindItem(typeText, forms::lvwText, 1, forms::lvwWholeWord))
                    item->SubItems(3, QString::number(found->Index()));
            }
            item->SubItems(1, ado::IsNull(ability.Value()) ? QString() : ability.Value().toString());
            item->SubItems(2, ado::IsNull(number.Value()) ? QString() : number.Value().toString());
        }
        ListVObj_->setUpdatesEnabled(true);
    }

    QString summary;
    QString previous;
    int run = 0;
    const int count = items.Count();
    for (int i = 1; i <= count; ++i) {
        const QString text = items.Item(i)->Text();
        if (run > 0 && text.compare(previous, Qt::CaseInsensitive) == 0) {
            ++run;
            continue;
        }
        if (run > 0)
            summary += QString::number(run) + "个" + previous;
        previous = text;
        run = 1;
    }
    return "共找到" + summary + QString::number(run) + (run > 0 ? "个" + previous : QStringLiteral("个"));
}
