// Editing the classification: new parts, chapters, sections, modules, test sets and knowledge
// points; delete, rename, move up and down, collapse and expand.
#include "manager/basCON.h"
#include "manager/frmMain.h"

#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/win/vb.h"

namespace {

// The leaf column, the middle column and the table of a mode; empty for an unknown mode.
struct ModeColumns
{
    QString table, middle, leaf;
};

ModeColumns columnsOf(const QString& mode)
{
    if (mode == QStringLiteral("章节"))
        return {QStringLiteral("章节表"), QStringLiteral("章"), QStringLiteral("章节")};
    if (mode == QStringLiteral("套题"))
        return {QStringLiteral("套题表"), QStringLiteral("模块"), QStringLiteral("套题")};
    if (mode == QStringLiteral("知识"))
        return {QStringLiteral("知识表"), QStringLiteral("章节"), QStringLiteral("知识")};
    return {};
}

// The first row that matches, for statements that must touch exactly one node's row even where
// an older bank holds the same row twice.
QString oneRow(const QString& table, const QString& where)
{
    return QStringLiteral("rowid in (select rowid from ") + table + " where " + where +
           QStringLiteral(" limit 1)");
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString frmMain::NameTakenCondition(forms::Node* node, const QString& name) const
{
    const QString& mode = basCON::TreeMode;
    const ModeColumns c = columnsOf(mode);
    const QString qn = sql::text(name);
    if (c.table.isEmpty() || !node)
        return {};
    if (isLeaf(node)) {
        const QString where = LeafCondition(node);
        return where.isEmpty() ? QString() : c.table + " where " + where + " and " + c.leaf + "=" + qn;
    }
    if (isMiddle(node) && mode == QStringLiteral("章节"))
        return node->Parent() ? QStringLiteral("章节表 where 篇=") + sql::text(node->Parent()->Text()) +
                                    QStringLiteral(" and 章=") + qn
                              : QString();
    if (isMiddle(node) && mode == QStringLiteral("套题"))
        return QStringLiteral("套题表 where 模块=") + qn;
    if (node->Image() == 1 && mode == QStringLiteral("章节"))
        return QStringLiteral("章节表 where 篇=") + qn;
    return {};
}

bool frmMain::NameTaken(forms::Node* node, const QString& name)
{
    // Siblings first: a new part or chapter has no row until its first section.
    for (forms::Node* n = node->FirstSibling(); n; n = n->Next())
        if (n != node && sameName(n->Text(), name))
            return true;
    const QString where = NameTakenCondition(node, name);
    auto& e = Engine();
    if (where.isEmpty() || !e)
        return false;
    e->strSQL(QStringLiteral("select count(*) from ") + where);
    auto rs = e->TkRecord();
    return rs && !rs->EOF() && rs->Fields(0).Value().toInt() > 0;
}

QString frmMain::LeafCondition(forms::Node* leaf) const
{
    const ModeColumns c = columnsOf(basCON::TreeMode);
    forms::Node* parent = leaf ? leaf->Parent() : nullptr;
    if (c.table.isEmpty() || !parent)
        return {};
    QString where = c.middle + "=" + sql::text(parent->Text());
    // Chapters of the same name may stand under other parts.
    if (basCON::TreeMode == QStringLiteral("章节") && parent->Parent())
        where += QStringLiteral(" and 篇=") + sql::text(parent->Parent()->Text());
    return where;
}

void frmMain::mnuEdit_Click(int Index)
{
    forms::MenuItem* item = mnuEdit->Item(Index);
    auto& e = Engine();
    if (!item || !e)
        return;
    const QString caption = item->Caption();
    const QString& mode = basCON::TreeMode;
    const ModeColumns cols = columnsOf(mode);
    forms::Node* S = tvwC->SelectedItem();

    if (caption == QStringLiteral("新建篇")) {
        const QString t = e->InputBoxXP(QStringLiteral("请输入要添加的篇！"),
                                        QStringLiteral("新建篇请用ABCD...进行排序！"), QString(), true)
                              .trimmed();
        if (!t.isEmpty())
            tvwC->Nodes().Add(QVariant(), forms::tvwLast, QString(), t, 1);
        return;
    }
    if (caption.startsWith(QStringLiteral("新建"))) {
        if (!S || cols.table.isEmpty())
            return;
        QString s = S->Text();
        if (vb::Left(s, 4) == e->FileMdb())
            s = vb::Left(s, 4);
        const bool chaptersOrSets = mode == QStringLiteral("章节") || mode == QStringLiteral("套题");
        if (chaptersOrSets && S->Image() == 1) {
            const QString w =
                mode == QStringLiteral("章节") ? QStringLiteral("章！") : QStringLiteral("套题！");
            const QString t =
                e->InputBoxXP(QStringLiteral("请输入要添加《") + s + QStringLiteral("》的") + w,
                              QStringLiteral("新建") + w + QStringLiteral("请用ABCD...进行排序！"), QString(),
                              true)
                    .trimmed();
            if (!t.isEmpty())
                tvwC->Nodes().Add(S->Index(), forms::tvwChild, QString(), t, 4, 3);
            return;
        }
        if (!isMiddle(S))
            return;
        QString label, title;
        if (chaptersOrSets) {
            const QString w =
                mode == QStringLiteral("章节") ? QStringLiteral("节！") : QStringLiteral("套题！");
            label = QStringLiteral("请输入要添加《") + s + QStringLiteral("》的") + w;
            title = QStringLiteral("新建") + w;
        } else {
            label = QStringLiteral("请输入要添加到《") + s + QStringLiteral("》的知识点");
            title = QStringLiteral("新建知识点");
        }
        const QString t = e->InputBoxXP(label, title, QString(), true).trimmed();
        if (t.isEmpty())
            return;
        // Fill the node first, so its rows are read once and the new leaf joins them.
        S->Expanded(true);
        QString statement;
        if (mode == QStringLiteral("章节")) {
            if (!S->Parent())
                return;
            statement = QStringLiteral("Insert into 章节表(篇,章,章节) Values(") +
                        sql::text(S->Parent()->Text()) + "," + sql::text(s) + "," + sql::text(t) + ")";
        } else {
            statement = QStringLiteral("Insert into ") + cols.table + "(" + cols.middle + "," + cols.leaf +
                        QStringLiteral(") Values(") + sql::text(s) + "," + sql::text(t) + ")";
        }
        if (!RunInTransaction({statement}))
            return;
        if (forms::Node* n = tvwC->Nodes().Add(S->Index(), forms::tvwChild, QString(), t, 2, 3))
            n->EnsureVisible();
        return;
    }
    if (caption == QStringLiteral("删除")) {
        if (!isLeaf(S) || cols.table.isEmpty())
            return;
        const QString p = S->Parent() ? S->Parent()->Text() : QString();
        const QString s = S->Text();
        if (!e->msGBoxXP(QStringLiteral("确定要删除《") + p + QStringLiteral("》——《") + s +
                             QStringLiteral("》吗？"),
                         5, true, QString()))
            return;
        const QString where = LeafCondition(S) + " and " + cols.leaf + "=" + sql::text(s);
        QStringList statements{QStringLiteral("Delete * From ") + cols.table + " where " +
                               oneRow(cols.table, where)};
        // Questions of that name keep it only while another node of the same name lists them.
        e->strSQL(QStringLiteral("select count(*) from 文件表 where ") + mode + "=" + sql::text(s) +
                  QStringLiteral(" and (select count(*) from ") + cols.table + " where " + cols.leaf + "=" +
                  sql::text(s) + ")=1");
        int questions = 0;
        if (auto rs = e->TkRecord(); rs && !rs->EOF())
            questions = rs->Fields(0).Value().toInt();
        if (questions > 0) {
            if (!e->msGBoxXP(QStringLiteral("《") + s + QStringLiteral("》下有") +
                                 QString::number(questions) +
                                 QStringLiteral("道试题，选择“确定”删除后这些试题不再属于任何") + mode +
                                 QStringLiteral("，选择“退出”不删除！"),
                             2, true, QStringLiteral("提示:删除后试题将没有") + mode))
                return;
            statements << QStringLiteral("Update 文件表 set ") + mode + "='' Where " + mode + "=" +
                              sql::text(s);
        }
        if (RunInTransaction(statements))
            tvwC->Nodes().Remove(S);
        return;
    }
    if (caption == QStringLiteral("编辑更改")) {
        if (!S || (mode == QStringLiteral("知识") && !isLeaf(S)))
            return;
        tvwC->StartLabelEdit();
        return;
    }
    if (caption == QStringLiteral("上移") || caption == QStringLiteral("下移")) {
        if (!isLeaf(S))
            return;
        forms::Node* other = caption == QStringLiteral("上移") ? S->Previous() : S->Next();
        if (!other)
            return;
        const QString a = S->Text(), b = other->Text();
        if (!SwapNodeNames(S, a, b))
            return;
        S->Text(b);
        other->Text(a);
        other->Selected(true);
        tvwC->DropHighlight(other);
        return;
    }
    // Collapse or expand, and any other caption.
    forms::MenuItem* expand = mnuEdit->Item(11);
    if (!expand)
        return;
    expand->Checked(!expand->Checked());
    expand->Caption((expand->Checked() ? QStringLiteral("收缩") : QStringLiteral("展开")) +
                    vb::Left(mnuEditS->title(), 2));
    e->AddTvwc(mode != QStringLiteral("套题"), expand->Checked());
}

bool frmMain::SwapNodeNames(forms::Node* leaf, const QString& a, const QString& b)
{
    const ModeColumns c = columnsOf(basCON::TreeMode);
    const QString where = LeafCondition(leaf);
    if (c.table.isEmpty() || where.isEmpty() || a == b)
        return false;
    // One statement exchanges the two names of this parent's rows; rows elsewhere keep theirs.
    const QString qa = sql::text(a), qb = sql::text(b);
    return RunInTransaction({QStringLiteral("Update ") + c.table + " set " + c.leaf + "=CASE " + c.leaf +
                             " WHEN " + qa + " THEN " + qb + " ELSE " + qa + " END Where " + where + " and " +
                             c.leaf + " in (" + qa + "," + qb + ")"});
}

void frmMain::tvwC_AfterLabelEdit(int& Cancel, QString& NewString)
{
    forms::Node* S = tvwC->SelectedItem();
    auto& e = Engine();
    if (!S || !e) {
        Cancel = 1;
        return;
    }
    const QString old = S->Text();
    const QString& mode = basCON::TreeMode;
    const ModeColumns cols = columnsOf(mode);
    const QString now = NewString.trimmed();
    if (now.isEmpty() || now == old || cols.table.isEmpty()) {
        Cancel = 1;
        return;
    }
    // Two nodes of one name at one level would be one for good: their rows could not be told
    // apart. A name that cannot be taken is refused before the user is asked to confirm it.
    if (!sameName(now, old) && NameTaken(S, now)) {
        e->msGBoxXP(QStringLiteral("同一级中已有《") + now + QStringLiteral("》，不能重名，请重新输入！"), 1,
                    false, QString());
        Cancel = 1;
        return;
    }
    if (!e->msGBoxXP(QStringLiteral("确信将《") + old + QStringLiteral("》改为《") + now +
                         QStringLiteral("》吗？"),
                     2, true, QStringLiteral("提示:选择“是”将会被更改"))) {
        Cancel = 1;
        return;
    }
    const QString qo = sql::text(old), qn = sql::text(now);
    QStringList statements;
    if (isMiddle(S)) {
        if (mode == QStringLiteral("章节")) {
            QString where = QStringLiteral("章=") + qo;
            if (S->Parent())
                where += QStringLiteral(" and 篇=") + sql::text(S->Parent()->Text());
            statements << QStringLiteral("Update 章节表 set 章=") + qn + " Where " + where
                       // The knowledge points follow once no other part keeps the old chapter.
                       << QStringLiteral("Update 知识表 set 章节=") + qn + QStringLiteral(" Where 章节=") +
                              qo + QStringLiteral(" and not exists (select 1 from 章节表 where 章=") + qo +
                              ")";
        } else if (mode == QStringLiteral("套题")) {
            statements << QStringLiteral("Update 套题表 set 模块=") + qn + QStringLiteral(" Where 模块=") +
                              qo;
        } else {
            Cancel = 1;
            return;
        }
    } else if (isLeaf(S)) {
        statements << QStringLiteral("Update ") + cols.table + " set " + cols.leaf + "=" + qn + " Where " +
                          oneRow(cols.table, LeafCondition(S) + " and " + cols.leaf + "=" + qo)
                   // The questions follow once no other node keeps the old name.
                   << QStringLiteral("Update 文件表 set ") + mode + "=" + qn + " Where " + mode + "=" + qo +
                          QStringLiteral(" and not exists (select 1 from ") + cols.table + " where " +
                          cols.leaf + "=" + qo + ")";
    } else if (S->Image() == 1 && mode == QStringLiteral("章节")) {
        statements << QStringLiteral("Update 章节表 set 篇=") + qn + QStringLiteral(" Where 篇=") + qo;
    } else if (S->Image() == 1 && mode == QStringLiteral("套题")) {
        NewString = now;
        return; // the set root is no row
    } else {
        Cancel = 1;
        return;
    }
    if (!RunInTransaction(statements)) {
        Cancel = 1;
        return;
    }
    NewString = now;
    // A middle node not expanded yet finds its children by the new name.
    if (isMiddle(S))
        S->Tag(now);
    S->Selected(true);
    RenameInPanels(old, now);
}
