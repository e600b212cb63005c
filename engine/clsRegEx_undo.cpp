// Editing commands on the document of a question or answer pane: undo, redo, an equation
// object, and the EQ fields of fractions, radicals and scripts.
#include "engine/clsRegEx_impl.h"
#include "platform/win/vb.h"
#include "platform/word/fields.h"
#include "platform/word/shapes.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

namespace {

// The degree of a square root, which is written without one: the text reads as the number 2
// and holds nothing else ("2", " 2", "2.0", "02"); "2x" is a degree of its own.
bool isSquareDegree(const QString& text)
{
    const QString t = text.trimmed();
    if (vb::Val(t) != 2 || t.startsWith(u'&'))
        return false;
    for (QChar c : t)
        if (!c.isDigit() && c != u'.' && c != u'+')
            return false;
    return true;
}

void insertEquationObject(word::InlineShapes shapes, const word::Selection& sel)
{
    shapes.AddOLEObject(QStringLiteral("Equation.3"), QString(), false, false, QString(), 0, QString(),
                        sel.Range());
}

} // namespace

void clsRegEx::WordUndo(int16_t Index, const QString& EQNstr, const QString& strKyL, const QString& strKyR,
                        QObject* mOLE)
{
    auto* pane = qobject_cast<word::DocumentPane*>(mOLE);
    if (!pane)
        return;
    {
        word::Document doc = pane->object();
        if (!doc.IsNull()) {
            doc.Activate();
            // Word's selection, in the document just made active.
            const word::Selection sel(doc.impl());
            switch (Index) {
            case 1:
                doc.Undo();
                break;
            case 2:
                doc.Redo();
                break;
            case 3:
                insertEquationObject(doc.InlineShapes(), sel);
                break;
            case 4: {
                const QString kind = EQNstr.toLower();
                QString code;
                if (kind == QStringLiteral("定义根式"))
                    code = QStringLiteral("EQ \\R(%1,%2)")
                               .arg(isSquareDegree(strKyL) ? QString() : word::EqArgument(strKyL),
                                    word::EqArgument(strKyR));
                else if (kind == QStringLiteral("定义分式"))
                    code = QStringLiteral("EQ \\F(%1,%2)")
                               .arg(word::EqArgument(strKyL), word::EqArgument(strKyR));
                else if (kind == QStringLiteral("定义上下标"))
                    code = QStringLiteral("EQ \\S(%1,%2)")
                               .arg(word::EqArgument(strKyL), word::EqArgument(strKyR));
                if (code.isEmpty())
                    insertEquationObject(sel.InlineShapes(), sel);
                else
                    sel.Fields().Add(sel.Range(), word::wdFieldEmpty, code, false);
                break;
            }
            default:
                break;
            }
        }
    }
    // The pane shows what the document now holds, whatever happened above.
    pane->Update();
}
