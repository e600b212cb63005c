// The directory tree: main folders (章) holding sub-folders (节), one row of 文档章 per
// sub-folder. A sub-folder is addressed by its main folder and its name; documents name only
// their sub-folder, so a sub-folder name stands once in the whole library.
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "resources/frmWgs.h"

#include <QMouseEvent>

namespace {

const QString kPlaceholder = QStringLiteral("***");

QString dbReason()
{
    const QString why = Engine() ? Engine()->LastDbError() : QString();
    return why.isEmpty() ? QString() : "\n" + why;
}

} // namespace

bool frmWgs::runInTransaction(const QStringList& statements)
{
    auto& e = Engine();
    if (!e || statements.isEmpty())
        return false;
    if (!e->TkUpdate(QStringLiteral("BEGIN TRANSACTION"))) {
        report(QStringLiteral("资源库没有更改：") + e->LastDbError());
        return false;
    }
    for (const QString& s : statements) {
        if (!e->TkUpdate(s)) {
            const QString why = e->LastDbError();
            e->TkUpdate(QStringLiteral("ROLLBACK"));
            report(QStringLiteral("资源库没有更改：") + why);
            return false;
        }
    }
    if (e->TkUpdate(QStringLiteral("COMMIT")))
        return true;
    const QString why = e->LastDbError();
    e->TkUpdate(QStringLiteral("ROLLBACK"));
    report(QStringLiteral("资源库没有更改：") + why);
    return false;
}

QString frmWgs::firstValue(const QString& query, bool* ok)
{
    auto& e = Engine();
    if (ok)
        *ok = false;
    if (!e)
        return {};
    e->strSQL(query);
    auto rs = e->TkRecord();
    if (!rs)
        return {};
    if (ok)
        *ok = true;
    if (rs->EOF())
        return {};
    const ado::Variant v = rs->Fields(0).Value();
    rs->Close();
    return ado::IsNull(v) ? QString() : v.toString();
}

QString frmWgs::subFolderOwner(const QString& name, bool* ok)
{
    return firstValue(QStringLiteral("select 章 from 文档章 where 节=") + sql::text(name), ok);
}

void frmWgs::TreeView1_Expand(forms::Node* Node)
{
    if (!Node || Node->Children() != 1 || !Node->Child() || Node->Child()->Text() != kPlaceholder)
        return;
    TreeView1->Nodes().Remove(Node->Child());
    auto& e = Engine();
    if (!e)
        return;
    // In the order the rows were made, which a move up or down exchanges.
    e->strSQL(QStringLiteral("Select 节 From 文档章 Where 章=") + sql::text(Node->Tag().trimmed()) +
              QStringLiteral(" and 节 is not null order by rowid"));
    auto rs = e->TkRecord();
    if (!rs) {
        report(QStringLiteral("《") + Node->Text() + QStringLiteral("》的次目录不能读取！") + dbReason());
        return;
    }
    for (; !rs->EOF(); rs->MoveNext())
        TreeView1->Nodes().Add(Node->Index(), forms::tvwChild, {}, rs->Fields(0).Value().toString(), 2, 3);
    rs->Close();
}

void frmWgs::TreeView1_NodeClick(forms::Node* Node)
{
    if (isMainFolder(Node)) {
        Node->Expanded(true);
        if (forms::Node* first = Node->Child())
            FillDocList(true, SubFolderFilter(first->Text()));
        else
            ListView1->ListItems().Clear(); // no list of another folder under this one
    } else if (isSubFolder(Node)) {
        FillDocList(true, SubFolderFilter(Node->Text()));
    }
}

void frmWgs::TreeView1_MouseDown(int, int, double X, double Y)
{
    TreeView1->DropHighlight(TreeView1->HitTest(X, Y));
}

void frmWgs::TreeView1_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(mnuFileS, this);
}

void frmWgs::mnuFile_Click(int Index)
{
    forms::MenuItem* item = mnuFile->Item(Index);
    forms::Node* S = TreeView1->SelectedItem();
    auto& e = Engine();
    if (!item || !S || !e)
        return;
    const QString caption = item->Caption();
    if (caption == QStringLiteral("新建")) {
        if (S->Image() == 1) {
            const QString name =
                e->InputBoxXP(QStringLiteral("请输入要添加《") + S->Text() + QStringLiteral("》的文档主目录"),
                              QStringLiteral("新建文档主目录请用ABCD...进行排序！"), QString(), true)
                    .trimmed();
            if (name.isEmpty())
                return;
            bool ok = false;
            const QString taken =
                firstValue(QStringLiteral("select count(*) from 文档章 where 章=") + sql::text(name), &ok);
            if (!ok) {
                report(QStringLiteral("文档目录不能读取！") + dbReason());
                return;
            }
            if (taken.toInt() > 0) {
                report(QStringLiteral("文档主目录《") + name + QStringLiteral("》已经存在！"));
                return;
            }
            // A main folder exists in the table through its rows; this one holds no sub-folder yet.
            if (!runInTransaction({QStringLiteral("Insert into 文档章(章,节) Values(") + sql::text(name) +
                                   QStringLiteral(",NULL)")}))
                return;
            if (forms::Node* n = TreeView1->Nodes().Add(S->Key(), forms::tvwChild, {}, name, 4, 3)) {
                n->Tag(name);
                n->EnsureVisible();
            }
            return;
        }
        if (S->Image() == 4) {
            const QString name =
                e->InputBoxXP(QStringLiteral("请输入要添加《") + S->Text() + QStringLiteral("》的文档次目录"),
                              QStringLiteral("新建") + S->Text() + QStringLiteral("的次目录！"), QString(),
                              true)
                    .trimmed();
            if (name.isEmpty())
                return;
            bool ok = false;
            const QString owner = subFolderOwner(name, &ok);
            if (!ok) {
                report(QStringLiteral("文档目录不能读取！") + dbReason());
                return;
            }
            if (!owner.isEmpty()) {
                report(QStringLiteral("文档次目录《") + name + QStringLiteral("》已经在《") + owner +
                       QStringLiteral("》下面，请换一个名称！"));
                return;
            }
            S->Expanded(true);
            const QString C = S->Tag().isEmpty() ? S->Text() : S->Tag();
            // The placeholder row of an empty main folder gives way to its first sub-folder.
            if (!runInTransaction({QStringLiteral("Insert into 文档章(章,节) Values(") + sql::text(C) + "," +
                                       sql::text(name) + ")",
                                   QStringLiteral("Delete * From 文档章 where 章=") + sql::text(C) +
                                       QStringLiteral(" and 节 is null")}))
                return;
            if (forms::Node* n = TreeView1->Nodes().Add(S->Index(), forms::tvwChild, {}, name, 2, 3))
                n->EnsureVisible();
        }
        return;
    }
    if (caption == QStringLiteral("删除")) {
        if (!isSubFolder(S) || !S->Parent())
            return;
        const QString Sname = S->Text();
        forms::Node* parent = S->Parent();
        const QString C = parent->Tag().isEmpty() ? parent->Text() : parent->Tag();
        if (!box(QStringLiteral("确定要删除《") + parent->Text() + QStringLiteral("》\\《") + Sname +
                     QStringLiteral("》吗？"),
                 5, true))
            return;
        // The main folder stays when its last sub-folder goes.
        if (!runInTransaction({QStringLiteral("Delete * From 文档章 where 章=") + sql::text(C) +
                                   QStringLiteral(" and 节=") + sql::text(Sname),
                               QStringLiteral("Insert into 文档章(章,节) Select ") + sql::text(C) +
                                   QStringLiteral(",NULL Where not exists (select 1 from 文档章 where 章=") +
                                   sql::text(C) + ")"}))
            return;
        TreeView1->Nodes().Remove(S);
        return;
    }
    if (caption == QStringLiteral("编辑")) {
        TreeView1->StartLabelEdit();
        return;
    }
    if (caption == QStringLiteral("上移") || caption == QStringLiteral("下移")) {
        if (!isSubFolder(S) || !S->Parent())
            return;
        forms::Node* sibling = caption == QStringLiteral("上移") ? S->Previous() : S->Next();
        if (!sibling)
            return;
        const QString A = S->Text(), B = sibling->Text();
        forms::Node* parent = S->Parent();
        if (!SwapSubDirNames(parent->Tag().isEmpty() ? parent->Text() : parent->Tag(), A, B))
            return;
        sibling->Text(A);
        S->Text(B);
        TreeView1->SelectedItem(sibling);
        TreeView1->DropHighlight(TreeView1->Nodes().Item(sibling->Index()));
    }
}

bool frmWgs::SwapSubDirNames(const QString& C, const QString& A, const QString& B)
{
    if (A == B)
        return true;
    // One statement: no name stands in for another meanwhile, and only main folder C is touched.
    return runInTransaction({QStringLiteral("Update 文档章 set 节=CASE 节 WHEN ") + sql::text(A) +
                             QStringLiteral(" THEN ") + sql::text(B) + QStringLiteral(" ELSE ") +
                             sql::text(A) + QStringLiteral(" END Where 章=") + sql::text(C) +
                             QStringLiteral(" and 节 in (") + sql::text(A) + "," + sql::text(B) + ")"});
}

void frmWgs::TreeView1_AfterLabelEdit(int& Cancel, QString& NewString)
{
    forms::Node* S = TreeView1->SelectedItem();
    auto& e = Engine();
    if (!S || !e) {
        Cancel = 1;
        return;
    }
    const QString Old = S->Text();
    const QString name = NewString.trimmed();
    if (name == Old) {
        Cancel = 1;
        return;
    }
    // A name that cannot be taken is refused before the user is asked to confirm it.
    auto refused = [&] {
        bool read = false;
        if (isMainFolder(S)) {
            const QString taken =
                firstValue(QStringLiteral("select count(*) from 文档章 where 章=") + sql::text(name), &read);
            if (read && taken.toInt() == 0)
                return false;
            report(read ? QStringLiteral("文档主目录《") + name + QStringLiteral("》已经存在！")
                        : QStringLiteral("文档目录不能读取！") + dbReason());
            return true;
        }
        if (isSubFolder(S) && S->Parent()) {
            const QString owner = subFolderOwner(name, &read);
            if (read && owner.isEmpty())
                return false;
            report(read ? QStringLiteral("文档次目录《") + name + QStringLiteral("》已经在《") + owner +
                              QStringLiteral("》下面，请换一个名称！")
                        : QStringLiteral("文档目录不能读取！") + dbReason());
            return true;
        }
        return false;
    };
    if (name.isEmpty() || refused()) {
        Cancel = 1;
        return;
    }
    const bool ok = box(QStringLiteral("确信将《") + Old + QStringLiteral("》改为《") + NewString +
                            QStringLiteral("》吗？"),
                        2, true, QStringLiteral("提示:选择“是”将会被更改"));
    if (!ok) {
        Cancel = 1;
        return;
    }
    if (isMainFolder(S)) {
        const QString oldName = S->Tag().isEmpty() ? Old : S->Tag();
        if (!runInTransaction({QStringLiteral("Update 文档章 set 章=") + sql::text(name) +
                               QStringLiteral(" Where 章=") + sql::text(oldName)})) {
            Cancel = 1;
            return;
        }
        S->Tag(name);
        NewString = name;
        return;
    }
    if (isSubFolder(S) && S->Parent()) {
        const QString C = S->Parent()->Tag().isEmpty() ? S->Parent()->Text() : S->Parent()->Tag();
        bool read = false;
        // The documents follow only when no other main folder lists them under the old name.
        const QString others = firstValue(QStringLiteral("select count(*) from 文档章 where 节=") +
                                              sql::text(Old) + QStringLiteral(" and 章<>") + sql::text(C),
                                          &read);
        if (!read) {
            report(QStringLiteral("文档目录不能读取！") + dbReason());
            Cancel = 1;
            return;
        }
        QStringList statements{QStringLiteral("Update 文档章 set 节=") + sql::text(name) +
                               QStringLiteral(" Where 章=") + sql::text(C) + QStringLiteral(" and 节=") +
                               sql::text(Old)};
        if (others.toInt() == 0)
            statements << QStringLiteral("Update 文档表 set 节=") + sql::text(name) +
                              QStringLiteral(" Where 节=") + sql::text(Old);
        if (!runInTransaction(statements)) {
            Cancel = 1;
            return;
        }
        NewString = name;
        TreeView1->SelectedItem(S);
        return;
    }
    if (S->Image() != 1)
        Cancel = 1;
}

void frmWgs::TreeView1_OLEDragOver(forms::DataObject*, int&, int, int, double X, double Y, int)
{
    TreeView1->DropHighlight(TreeView1->HitTest(X, Y));
}

void frmWgs::TreeView1_OLEDragDrop(forms::DataObject*, int&, int, int, double X, double Y)
{
    forms::Node* T = TreeView1->DropHighlight();
    if (!T)
        T = TreeView1->HitTest(X, Y);
    forms::Node* S = TreeView1->SelectedItem();
    forms::ListItem* doc = ListView1->SelectedItem();
    if (!isSubFolder(T) || !doc || (S && S->Text() == T->Text()))
        return;
    bool number = false;
    const int no = doc->SubItems(4).toInt(&number);
    if (!number)
        return;
    if (!box(QStringLiteral("确实要移动文件《") + doc->Text() + QStringLiteral("》到《") + T->Text() +
                 QStringLiteral("》下面吗？"),
             2, true))
        return;
    if (!runInTransaction({QStringLiteral("Update 文档表 set 节=") + sql::text(T->Text()) +
                           QStringLiteral(" Where 编号=") + sql::number(no)}))
        return;
    ListView1->ListItems().Remove(doc);
    TreeView1->DropHighlight(nullptr);
}
