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

// The value of a Chinese numeral (一 … 九, 十, 百, 千, 万, 〇/零, 两); -1 when the text is none.
int numeralValue(QStringView t)
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    if (t.isEmpty())
        return -1;
    bool units = false;
    for (QChar c : t)
        units = units || c == u'十' || c == u'百' || c == u'千' || c == u'万';
    int total = 0, section = 0, number = 0;
    for (QChar c : t) {
        int d = digits.indexOf(c);
        if (c == u'零')
            d = 0;
        else if (c == u'两')
            d = 2;
        if (d >= 0) {
            // Without units the digits stand by place, as in 一〇 for ten.
            number = units ? d : number * 10 + d;
            continue;
        }
        const int unit = c == u'十' ? 10 : c == u'百' ? 100 : c == u'千' ? 1000 : 10000;
        if (unit == 10000) {
            total = (total + section + number) * 10000;
            section = number = 0;
            continue;
        }
        section += (number == 0 ? 1 : number) * unit;
        number = 0;
    }
    return total + section + number;
}

// The number of a name that begins with 第 and a Chinese numeral; -1 for any other name.
int numberedName(const QString& name)
{
    static const QString numeral = QStringLiteral("〇零一二两三四五六七八九十百千万");
    if (!name.startsWith(u'第'))
        return -1;
    qsizetype end = 1;
    while (end < name.size() && end < 12 && numeral.contains(name[end]))
        ++end;
    return end == 1 ? -1 : numeralValue(QStringView(name).mid(1, end - 1));
}

// Names that begin with 第 and a numeral take their places among themselves in numeral order
// (第二篇 after 第一篇, 第十章 after 第九章); every other name keeps its place.
void numeralOrder(QStringList& names)
{
    QList<qsizetype> places;
    QList<QPair<int, QString>> numbered;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int n = numberedName(names[i]);
        if (n < 0)
            continue;
        places << i;
        numbered << qMakePair(n, names[i]);
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype k = 0; k < places.size(); ++k)
        names[places[k]] = numbered[k].second;
}

QStringList columnOf(ado::Recordset& rs, const QString& name)
{
    QStringList out;
    for (; !rs.EOF(); rs.MoveNext())
        out << fieldText(rs, name);
    numeralOrder(out);
    return out;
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
        for (const QString& part : columnOf(parts, QStringLiteral("篇"))) {
            forms::Node* top =
                nodes.Add(QVariant(), forms::tvwLast, uniqueKey(nodes, vb::Left(part, 2)), part, kImageTop);
            if (!top)
                return;
            ado::Recordset chapters;
            if (!chapters.Open("select DISTINCT 章 from 章节表 where 篇 =" + sql::text(part), conn(),
                               ado::adOpenForwardOnly, ado::adLockReadOnly))
                continue;
            for (const QString& chapter : columnOf(chapters, QStringLiteral("章"))) {
                forms::Node* node = addBranch(nodes, top, chapter);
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
        for (const QString& module : columnOf(modules, QStringLiteral("模块"))) {
            forms::Node* node = addBranch(nodes, root, module);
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
        // A chapter of the same name under another part has sections of its own.
        if (forms::Node* part = mNodeTag->Parent())
            statement += " and 篇=" + sql::text(part->Text());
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
    for (const QString& leaf : columnOf(rs, field))
        nodes.Add(mNodeTag->Index(), forms::tvwChild, QString(), leaf, kImageLeaf, kImageSelected);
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
