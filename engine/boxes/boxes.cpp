#include "engine/boxes/boxes.h"

#include "engine/boxes/frmBOXEx.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/script.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"
#include "platform/win/vb.h"
#include "pnglib/LoadPNG.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <array>

namespace boxes {

QString& BoxResult()
{
    static QString result;
    return result;
}

namespace {

com::Ptr<_LoadPNG>& ownLoader()
{
    static com::Ptr<_LoadPNG> loader;
    return loader;
}

// Plays a queued answer on the shown box through its own controls, as the user would.
void play(frmBOXEx* form, const forms::script::Answer& a)
{
    using forms::script::Action;
    QPointer<frmBOXEx> f(form);
    if (a.typed && form->Text1->Visible())
        form->Text1->Text(a.text);
    auto key = [&](Qt::Key k, const QString& text) {
        QWidget* target = form->Text1->Visible() ? static_cast<QWidget*>(form->Text1) : form->focusWidget();
        if (!target)
            target = form;
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        if (f && f->isVisible()) {
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
            QCoreApplication::sendEvent(target, &release);
        }
    };
    switch (a.action) {
    case Action::Ok:
        form->CmdRespon(1)->click();
        break;
    case Action::Exit:
        if (form->CmdRespon(0)->Visible())
            form->CmdRespon(0)->click();
        else
            forms::script::Fail("退出 pressed on a box without it");
        break;
    case Action::Enter:
        key(Qt::Key_Return, "\r");
        break;
    case Action::Escape:
        key(Qt::Key_Escape, QString(QChar(27)));
        break;
    default:
        form->close();
        break;
    }
    // A scripted key that closes nothing must not leave the box waiting for a user.
    if (f && f->isVisible())
        QTimer::singleShot(1500, f, [f] {
            if (f && f->isVisible()) {
                forms::script::Fail("the box stayed open after its scripted answer");
                f->close();
            }
        });
}

// Shows a box; true when it was shown (and has closed).
bool showBox(const QString& text, const QString& title, bool input, const QString& start, bool exitButton,
             int resourceId, int icon, com::Ptr<_LoadPNG>* pngLoader)
{
    BoxResult() = QString(); // each box starts without an answer
    com::Ptr<_LoadPNG>& loader = pngLoader ? *pngLoader : ownLoader();
    if (!loader)
        loader = com::CreateObject<_LoadPNG>(qlm::kLoadPNGProgId);

    auto* form = new frmBOXEx;
    if (!title.isEmpty())
        form->Caption(title);
    form->Label1->Caption(frmBOXEx::ElideNames(text));
    form->FitMessage();
    form->Text1->Visible(input);
    if (input)
        form->Text1->Text(start);
    form->CmdRespon(0)->Visible(exitButton);
    form->CmdRespon(1)->Visible(true);

    bool picture = false;
    if (loader && resourceId > 0) {
        loader->PicBox(form);
        loader->BackgroundPicture(form);
        loader->SetToBkgrnd(true, 0, 15);
        int32_t r = 0;
        picture = loader->OpenPNGfromRes(static_cast<int16_t>(resourceId), "CUSTOM", &r) == com::S_OK;
        loader->PicBox(nullptr);
        loader->BackgroundPicture(nullptr);
    }

    if (forms::script::Scripted()) {
        forms::script::Shown s;
        s.kind = "box";
        s.title = form->Caption();
        s.prompt = text;
        s.text = input ? start : QString();
        s.icon = icon;
        s.picture = picture;
        s.input = input;
        s.exitButton = exitButton;
        const auto answer = forms::script::Take(s);
        if (!answer) {
            delete form;
            return false;
        }
        QTimer::singleShot(0, form, [form, a = *answer] { play(form, a); });
    }
    form->ShowModal();
    forms::TopMost(form, false);
    delete form;
    return true;
}

} // namespace

QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText, bool BLoExit,
                   com::Ptr<_LoadPNG>* pngLoader)
{
    if (!showBox(strLabel, strTitle, true, strText, BLoExit, 103, 3, pngLoader))
        return QString();
    return BoxResult();
}

bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle,
              com::Ptr<_LoadPNG>* pngLoader)
{
    // A number without a picture shows the box without one.
    const int id = msGIcon >= 1 && msGIcon <= 5 ? 100 + msGIcon : 0;
    if (!showBox(strM, strTitle, false, QString(), BLoOx, id, msGIcon, pngLoader))
        return false;
    return BoxResult().compare("QBD", Qt::CaseInsensitive) == 0;
}

bool GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd, bool BloValue,
               const QString& bankFolder)
{
    forms::dialogs::FileRequest r;
    r.owner = forms::WindowFromHandle(mhWnd);
    r.title = strTitle;
    // "*" offers every file, those without an extension (README, Makefile) included.
    const bool anyFile = strKZM == QLatin1String("*");
    if (anyFile)
        r.filters << forms::dialogs::FileFilter{"All File(*)", "*"};
    else if (strKZM.size() == 3)
        r.filters << forms::dialogs::FileFilter{"Me File(*." + strKZM + ")", "*." + strKZM};
    else {
        const QString p = "*." + strKZM.left(3) + ";*." + strKZM.mid(3);
        r.filters << forms::dialogs::FileFilter{p, p};
    }
    if (strKZM.compare("QBD", Qt::CaseInsensitive) == 0 && !bankFolder.isEmpty())
        r.folder = win::FixPath(bankFolder);
    if (!anyFile)
        r.defaultSuffix = strKZM.left(3);
    r.save = !BloValue;
    r.mustExist = BloValue; // a file to save need not exist yet; only its folder must
    const auto chosen = forms::dialogs::File(r);
    if (!chosen) {
        FiStr = QString();
        return false;
    }
    FiStr = StripNulls(*chosen);
    return true;
}

namespace {
std::array<int32_t, 16>& custColors()
{
    static std::array<int32_t, 16> table{};
    return table;
}
} // namespace

QList<int32_t> CustColors()
{
    return QList<int32_t>(custColors().begin(), custColors().end());
}

int32_t SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg, bool InitCustomColours)
{
    auto& table = custColors();
    if (InitCustomColours)
        for (int i = 0; i < 16; ++i) {
            const QString v =
                win::reg::GetSetting("Zivur Non-ADL User Settings", "CustomColours", QString::number(i));
            table[i] = v.isEmpty() ? 0xFFFFFF : static_cast<int32_t>(vb::Val(v));
        }
    QList<QColor> custom;
    for (int32_t c : table)
        custom << forms::FromRGBValue(c);
    const auto chosen = forms::dialogs::Colour(forms::WindowFromHandle(hWndParent),
                                               forms::FromRGBValue(DefColor), custom, ShowExpDlg);
    for (int i = 0; i < 16 && i < custom.size(); ++i)
        table[i] = forms::RGBValue(custom[i]);
    return chosen ? forms::RGBValue(*chosen) : -1;
}

QString PathNameDOC(int32_t hWnd, const QString& IsTitle)
{
    const auto folder = forms::dialogs::Folder(forms::WindowFromHandle(hWnd), IsTitle);
    QString path = folder ? StripNulls(QDir::cleanPath(*folder)) : QString();
    if (path.endsWith('/'))
        return path; // the root already ends with its separator
    return path.isEmpty() ? QStringLiteral("\\") : path + '/';
}

QString sTemPath()
{
    const QString t = StripNulls(win::TempFolder());
    return t.size() > 255 ? QString() : t;
}

void DelSysMenu(int32_t hWnd)
{
    QWidget* w = forms::WindowFromHandle(hWnd);
    if (!w)
        return;
    forms::DeleteSystemMenuItem(w, 0);
    forms::DeleteSystemMenuItem(w, 1);
}

QString StripNulls(const QString& OriginalStr)
{
    const qsizetype at = OriginalStr.indexOf(QChar(0));
    return at < 0 ? OriginalStr : OriginalStr.left(at);
}

} // namespace boxes
