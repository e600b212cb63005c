// The answer panel, answer letters and the paper a question type belongs to.
#include "controls/TestAn.h"
#include "engine/clsRegEx_impl.h"
#include "platform/forms/listview.h"
#include "platform/win/vb.h"

namespace {

bool isLetterAnswer(const QString& s)
{
    if (s.isEmpty())
        return false;
    const QChar c = s.at(0).toUpper();
    return c >= 'A' && c <= 'D';
}

} // namespace

void clsRegEx::FirsTFrm(const QString& daStr, TestAnArray& m_TestAObj)
{
    if (m_TestAObj.isEmpty())
        return;
    while (m_TestAObj.size() > 1) {
        delete m_TestAObj.takeLast();
    }
    controls::TestAn* first = m_TestAObj.first();
    if (!first)
        return;
    first->Value(QString());

    auto show = [this](controls::TestAn* box, const QString& answer) {
        if (xsHiOK_)
            box->Tag(answer);
        else
            box->Value(answer);
    };

    if (isLetterAnswer(daStr)) {
        show(first, vb::Trim(daStr));
        return;
    }
    if (!daStr.startsWith('@'))
        return;

    const QStringList pieces = daStr.mid(1).split('@');
    const double width = first->Width(), height = first->Height();
    for (int i = 0; i < pieces.size(); ++i) {
        controls::TestAn* box = first;
        if (i > 0) {
            box = new controls::TestAn(first->parentWidget());
            box->setGeometry(first->geometry());
            box->Visible(true);
            m_TestAObj.append(box);
            const controls::TestAn* left = m_TestAObj.at(i <= 3 ? i - 1 : i - 4);
            if (i <= 3)
                box->Move(left->Left() + 1.4 * width, first->Top());
            else if (i <= 7)
                box->Move(left->Left(), first->Top() + height + 50);
            else
                box->Move(left->Left(), left->Top() + height + 50);
        }
        const QString& item = pieces.at(i);
        if (isLetterAnswer(item)) {
            box->TitleText("第" + QString::number(i + 1) + "题答案");
            show(box, item);
        }
    }
}

QString clsRegEx::FindABCD(QString& Source)
{
    if (Source.size() > 10)
        Source = Source.left(10);
    QString letters;
    for (const QChar c : Source) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'd')
            letters += QChar(u - u'a' + u'A');
        else if (u >= u'A' && u <= u'D')
            letters += c;
        else if (u >= u'Ａ' && u <= u'Ｄ')
            letters += QChar(u - u'Ａ' + u'A');
        else if (u >= u'ａ' && u <= u'ｄ')
            letters += QChar(u - u'ａ' + u'A');
    }
    return letters;
}

bool clsRegEx::FindFirstTx(const QString& sFind)
{
    if (!TxListObj_)
        return false;
    // The whole name: a type that begins a longer type's name must not take that row.
    const forms::ListItem* item = TxListObj_->FindItem(sFind, forms::lvwText, 1, forms::lvwWholeWord);
    return item && item->SubItems(3) == QStringLiteral("是");
}
