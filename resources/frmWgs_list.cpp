// The document list: one row per stored document of the listed sub-folder, and the sorting on
// a header click, which puts sort keys into date and number cells for the length of the sort.
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "resources/basWg.h"
#include "resources/frmWgs.h"

QString frmWgs::SubFolderFilter(const QString& name)
{
    // The blank before the closing quote is the system's; the database ignores trailing blanks.
    return QStringLiteral("where 节 = ") + sql::text(name + " ");
}

void frmWgs::FillDocList(bool ClearFirst, const QString& Filter)
{
    auto& e = Engine();
    if (ClearFirst)
        ListView1->ListItems().Clear();
    if (!e)
        return;
    e->strSQL(QStringLiteral("select 文档名称,类型,建立时间,上传时间,编号 from 文档表 ") + Filter +
              QStringLiteral(" order by 编号"));
    auto rs = e->TkRecord();
    if (!rs) {
        report(QStringLiteral("文档列表不能读取！\n") + e->LastDbError());
        return;
    }
    forms::ListItem* last = nullptr;
    auto text = [&rs](int i) {
        const ado::Variant v = rs->Fields(i).Value();
        return ado::IsNull(v) ? QString() : v.toString();
    };
    for (; !rs->EOF(); rs->MoveNext()) {
        forms::ListItem* item = ListView1->ListItems().Add(0, {}, text(0));
        if (!item)
            continue;
        for (int i = 1; i <= 4; ++i)
            item->SubItems(i, text(i));
        last = item;
    }
    rs->Close();
    if (last)
        ListView1->SelectedItem(last);
    if (Filter.isEmpty()) {
        basWg::FlattenListHeader(ListView1);
        basWg::AutoSizeColumns(ListView1);
    }
}

void frmWgs::ListView1_ColumnClick(forms::ColumnHeader* ColumnHeader)
{
    if (!ColumnHeader)
        return;
    const int pointer = ListView1->cursor().shape();
    ListView1->setCursor(Qt::WaitCursor);
    const int c = ColumnHeader->Index() - 1;
    const QString type = ColumnHeader->Tag().toUpper();
    const bool keyed = type == QStringLiteral("DATE") || type == QStringLiteral("NUMBER");
    auto cell = [c](forms::ListItem* item) { return c == 0 ? item->Text() : item->SubItems(c); };
    auto setCell = [c](forms::ListItem* item, const QString& v) {
        if (c == 0)
            item->Text(v);
        else
            item->SubItems(c, v);
    };
    // The cells' own texts, kept by item while the keys stand in them.
    QHash<forms::ListItem*, QString> texts;
    const int n = ListView1->ListItems().Count();
    if (keyed) {
        for (int i = 1; i <= n; ++i) {
            forms::ListItem* item = ListView1->ListItems().Item(i);
            if (!item)
                continue;
            texts.insert(item, cell(item));
            setCell(item, basWg::SortKey(type, cell(item)));
        }
    }
    ListView1->SortOrder((ListView1->SortOrder() + 1) % 2);
    ListView1->SortKey(c);
    ListView1->Sorted(true);
    if (keyed) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (ListView1->ListItems().Contains(it.key()))
                setCell(it.key(), it.value());
    }
    ListView1->setCursor(static_cast<Qt::CursorShape>(pointer));
}
