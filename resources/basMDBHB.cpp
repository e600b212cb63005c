#include "resources/basMDBHB.h"

#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/ado/ado.h"
#include "platform/ado/sql.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/fields.h"
#include "platform/word/format.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/shapes.h"
#include "resources/basCONHB.h"
#include "resources/basTestHB.h"
#include "resources/figuresHB.h"

#include <cmath>

namespace basMDBHB {

QString MassNumberCode(const QString& atomicNumber, double fontSize)
{
    const int k = int(std::floor(atomicNumber.size() * fontSize * 4 / 12 + 0.5));
    // The space after \s is nothing to Word; without it LibreOffice takes "\s\do" for lowered
    // plain text and shows the inner switches as text instead of the field's result.
    return QStringLiteral("eq \\s \\do2(\\d\\ba%1(%2))").arg(k).arg(word::EqArgument(atomicNumber));
}

QString ValenceCode(const QString& valence, const QString& symbol)
{
    return QStringLiteral("EQ \\* jc2 \\* \"Font:Times New Roman\" \\* hps20 \\o\\ad(\\s\\up 9(%1),%2)")
        .arg(word::EqArgument(valence), word::EqArgument(symbol));
}

QString DataList(const QStringList& names, const QStringList& values)
{
    QString out;
    for (int i = 0; i < names.size(); ++i)
        out += QStringLiteral("%1、%2：%3\r").arg(i + 1).arg(names[i], values.value(i));
    return out;
}

bool InsertElement(int16_t n, int mode, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    auto& e = Engine();
    if (!e)
        return fail(QStringLiteral("资源库引擎没有运行。"));
    e->strSQL(QStringLiteral("select * from 元素表 where 原子序数=") + sql::number(int(n)));
    std::shared_ptr<ado::Recordset> rs = e->TkRecord();
    // The row set is closed on every way out.
    struct Closer
    {
        std::shared_ptr<ado::Recordset>& r;
        ~Closer()
        {
            if (r)
                r->Close();
        }
    } closer{rs};
    if (!rs || rs->EOF())
        return fail(QStringLiteral("元素表里没有第%1号元素。").arg(n));
    QStringList names, values;
    for (int i = 0; i < rs->FieldsCount(); ++i) {
        names << rs->Fields(i).Name();
        values << rs->Fields(i).Value().toString();
    }
    if (values.size() < 8)
        return fail(QStringLiteral("元素表的栏目不全，无法插入元素。"));
    const QString number = values[0], symbol = values[1], shells = values[4], mass = values[6],
                  valences = values[7];

    word::Application* app = basCONHB::WordObj;
    if (!app)
        return fail(QStringLiteral("文字处理程序没有运行。"));
    word::Document doc = app->Documents().Item(basCONHB::WorkDocName + basCONHB::DocKzm);
    if (doc.IsNull() || !doc.Activate())
        return fail(QStringLiteral("找不到工作文档“%1”。").arg(basCONHB::WorkDocName + basCONHB::DocKzm));
    word::Selection sel = app->Selection();

    switch (mode) {
    case SymbolMode: {
        const int cut = mass.indexOf('(');
        const QString massText = cut < 0 ? mass : mass.left(cut);
        word::Font f = sel.Font();
        const int sup = f.Superscript(), sub = f.Subscript();
        // Whatever fails, the typing goes on in the font state it met.
        auto restore = [&] {
            sel.Font().Superscript(sup);
            sel.Font().Subscript(sub);
        };
        f.Superscript(word::True);
        f.Subscript(word::False);
        if (!sel.TypeText(massText)) {
            restore();
            return fail(QStringLiteral("原子量没有写进文档。"));
        }
        f.Superscript(word::False);
        f.Subscript(word::True);
        const double size = sel.Font().Size();
        word::Field fld =
            sel.Fields().Add(sel.Range(), word::wdFieldEmpty, MassNumberCode(number, size), false);
        if (fld.IsNull()) {
            restore();
            return fail(QStringLiteral("原子序数的域没有插入。"));
        }
        f.Superscript(word::False);
        f.Subscript(word::False);
        sel.TypeText(" " + symbol);
        return true;
    }
    case ShellMode: {
        basTestHB::ClearShapeNames();
        figuresHB::Draw(figuresHB::Shells(number, shells), sel);
        QString why;
        if (!basTestHB::GroupAtCursor(sel, 0, &why))
            return fail(QStringLiteral("电子轨道图没有组合好：") + why);
        return true;
    }
    case ListMode: {
        const bool before = app->Options().ReplaceSelection();
        app->Options().ReplaceSelection(false);
        const bool ok = sel.InsertAfter(DataList(names, values));
        app->Options().ReplaceSelection(before);
        return ok ? true : fail(QStringLiteral("元素的资料没有写进文档。"));
    }
    case ValenceMode: {
        QString v = valences;
        if (v.contains(',')) {
            v = e->InputBoxXP(QStringLiteral("这是该元素对应的化合价！"),
                              QStringLiteral("请选择你要的化合价！"), valences, true);
            if (v.isEmpty())
                return true;
        }
        word::Field fld = sel.Fields().Add(sel.Range(), word::wdFieldEmpty, ValenceCode(v, symbol), false);
        return fld.IsNull() ? fail(QStringLiteral("化合价的域没有插入。")) : true;
    }
    default:
        return true;
    }
}

} // namespace basMDBHB
