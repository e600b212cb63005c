#include "bankwin/Chooser.h"

#include "platform/ado/ado.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"

#include <QFile>
#include <QFont>

#include "pnglib/LoadPNG.h"

namespace bankwin {

controls::XPButton* BuildChooser(forms::Form* form, forms::ControlArray<controls::XPButton>& buttons)
{
    form->ClientSize(8700, 4680);
    forms::FixedDialogBorder(form);
    form->BackColor(forms::FromRGBValue(0x00400000));
    auto* model = new controls::XPButton(form);
    model->Move(120, 3960, 1575, 615);
    model->setFont(QFont(QStringLiteral("宋体"), 9));
    model->ToolTipText(QStringLiteral("点击它打开"));
    model->Visible(false);
    buttons.Add(0, model);
    auto* exit = new controls::XPButton(form);
    exit->Move(7080, 2520, 1575, 615);
    exit->Caption(QStringLiteral("退出(&E)"));
    return exit;
}

void PaintBanner(forms::Form* form, int x, int y)
{
    if (auto png = com::CreateObject<_LoadPNG>(qlm::kLoadPNGProgId)) {
        png->PicBox(form);
        png->SetToBkgrnd(true, x, y);
        png->BackgroundPicture(form);
        png->OpenPNGfromRes(3001, QStringLiteral("CUSTOM"));
    }
}

QStringList BankFiles()
{
    QStringList banks;
    for (const QString& name : win::Dir(win::JoinPath(win::AppPath(), "data") + "/*.QBD", win::vbHidden | 1))
        if (name.size() == 8)
            banks << name;
    return banks;
}

bool LooksLikeBank(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3", 16))
        return false;
    f.close();
    ado::Connection c;
    if (!c.Open(path, ado::adModeShareDenyNone))
        return true;
    bool ok = false;
    ado::Recordset rs =
        c.Execute(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ") +
                      sql::text(QStringLiteral("文件表")),
                  nullptr, &ok);
    const bool bank = ok && !rs.EOF() && rs.Fields(0).Value().toInt() > 0;
    rs.Close();
    c.Close();
    return bank;
}

void ShowChoices(forms::ControlArray<controls::XPButton>& buttons, const QStringList& captions,
                 double formWidth, double step)
{
    for (int i : buttons.Indexes())
        if (i > 0)
            buttons.Unload(i);
    controls::XPButton* model = buttons(0);
    if (!model)
        return;
    model->Visible(false);
    const int n = static_cast<int>(captions.size());
    for (int i = 0; i < n; ++i) {
        controls::XPButton* b = i == 0 ? model : buttons.Load(i);
        if (!b)
            continue;
        if (i > 0) {
            b->ToolTipText(model->ToolTipText());
            b->Image(model->Image());
        }
        b->Caption(captions[i]);
        b->Visible(true);
    }
    const double w = model->Width();
    if (n == 1) {
        model->Left((formWidth - w) * 0.5);
    } else if (n == 2) {
        model->Left((formWidth - w) * 0.25);
        if (buttons(1))
            buttons(1)->Left((formWidth - w) * 0.75);
    } else {
        for (int k = 1; k < n; ++k)
            if (buttons(k) && buttons(k - 1))
                buttons(k)->Left(buttons(k - 1)->Left() + step * w);
    }
    for (int k = 1; k < n; ++k)
        if (buttons(k))
            buttons(k)->Top(model->Top());
}

forms::Label* ChooserTitle(forms::Form* form, const QString& caption, const QString& family, double points,
                           double left, double top, double width, double height)
{
    auto* label = new forms::Label(form);
    label->Caption(caption);
    label->ForeColor(forms::FromRGBValue(0x0080FFFF)); // light yellow: readable on the navy ground
    label->BackStyle(0);
    QFont f(family);
    f.setPointSizeF(points);
    label->setFont(f);
    label->Move(left, top, width, height);
    label->adjustSize();
    return label;
}

} // namespace bankwin
