#include "practice/frmRegXK.h"

#include "bankwin/Chooser.h"
#include "engine/Engine.h"
#include "platform/forms/vbtypes.h"
#include "platform/win/paths.h"
#include "practice/frmMainXK.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<frmRegXK>& theChooser()
{
    static QPointer<frmRegXK> c;
    return c;
}

QString bankPath(const QString& name)
{
    return win::AppPath() + "\\data\\" + name + ".QBD";
}

void say(const QString& text, int icon)
{
    if (auto& e = Engine())
        e->msGBoxXP(text, static_cast<int16_t>(icon), false, QString());
}

} // namespace

frmRegXK::frmRegXK()
{
    theChooser() = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    StrEncry.Add(0, bankwin::BuildChooser(this, StrEMDB));
    Label1.Add(0, bankwin::ChooserTitle(this, QStringLiteral("学库"), QStringLiteral("隶书"), 26, 3600, 2520,
                                        1500, 600));
    StrEMDB.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { StrEMDB_Click(i); });
    });
    StrEncry.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { StrEncry_Click(i); });
    });
    Form_Load();
    forms::CenterOnScreen(this);
}

frmRegXK::~frmRegXK()
{
    if (theChooser() == this)
        theChooser() = nullptr;
}

frmRegXK* frmRegXK::loaded()
{
    return theChooser();
}

void frmRegXK::Form_Load()
{
    ListBanks();
    bankwin::PaintBanner(this, 50, 15);
}

QStringList frmRegXK::BankFiles()
{
    QStringList banks;
    const QString data = win::JoinPath(win::AppPath(), "data");
    // The bank this program has open is not looked into: closing a descriptor of that file here
    // would drop the database's own locks on it.
    const QString open = Engine() ? Engine()->FileMdb() : QString();
    for (const QString& file : bankwin::BankFiles())
        if ((!open.isEmpty() && file.left(4) == open) || bankwin::LooksLikeBank(win::JoinPath(data, file)))
            banks << file;
    return banks;
}

void frmRegXK::ListBanks()
{
    QStringList captions;
    for (const QString& bank : BankFiles())
        captions << bank.left(4);
    bankwin::ShowChoices(StrEMDB, captions, ScaleWidth(), 1.1);
    Caption(QStringLiteral("Quilmo"));
}

void frmRegXK::StrEMDB_Click(int Index)
{
    controls::XPButton* button = StrEMDB(Index);
    if (!button || button->Caption().isEmpty()) {
        finish();
        return;
    }
    const QString name = button->Caption();
    frmMainXK* already = frmMainXK::loaded();
    const QString previous = already && Engine() ? Engine()->FileMdb() : QString();
    if (!(Engine() && Engine()->OpenMdbConn(bankPath(name)))) {
        QString why = Engine() ? Engine()->LastDbError() : QStringLiteral("题库引擎不能建立");
        if (why.isEmpty())
            why = QStringLiteral("它不是可以打开的题库");
        DropEngine();
        if (!already) {
            // Nothing else is open: the student stays here and may choose another subject.
            say(QStringLiteral("无法打开学科《") + name + QStringLiteral("》：") + why +
                    QStringLiteral("！请选择其他学科。"),
                5);
            return;
        }
        if (!previous.isEmpty() && Engine() && Engine()->OpenMdbConn(bankPath(previous))) {
            already->HandOver();
            say(QStringLiteral("无法打开学科《") + name + QStringLiteral("》：") + why +
                    QStringLiteral("！已重新打开《") + previous + QStringLiteral("》。"),
                4);
        } else {
            DropEngine();
            // The window must not go on showing a bank that is no longer open.
            already->ForgetBank();
            already->tvwC->Nodes().Clear();
            for (forms::ListView* l : {already->TxList, already->ztList})
                l->ListItems().Clear();
            for (int i : {0, 1})
                already->ComboAdd(i)->Clear();
            say(QStringLiteral("无法打开学科《") + name + QStringLiteral("》：") + why +
                    QStringLiteral("！现在没有打开的学科，请点击《打开》另选学科。"),
                5);
        }
        finish();
        return;
    }
    frmMainXK* w = frmMainXK::instance();
    if (already) {
        w->ForgetBank();
        w->HandOver();
    }
    auto& e = Engine();
    e->ComboMdb(QStringLiteral("能力"), w->ComboAdd(1), w->ztList);
    e->ComboMdb(QStringLiteral("题型"), w->ComboAdd(0), w->TxList);
    w->ShowChapters();
    finish();
}

void frmRegXK::StrEncry_Click(int Index)
{
    if (Index == 0)
        finish();
}

void frmRegXK::finish()
{
    if (done_)
        return;
    done_ = true;
    if (theChooser() == this)
        theChooser() = nullptr;
    const bool modal = isModalShowing();
    Unload();
    if (!modal) {
        deleteLater();
        if (!frmMainXK::loaded())
            QCoreApplication::quit();
    }
}

void frmRegXK::closeEvent(QCloseEvent* e)
{
    e->ignore();
    finish();
}
