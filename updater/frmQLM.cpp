#include "updater/frmQLM.h"

#include "updater/clsUPQLM.h"

#include "platform/forms/script.h"
#include "platform/win/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

namespace {

// MsgBox with the question icon and the OK button.
void MsgBox(QWidget* owner, const QString& prompt, const QString& title)
{
    if (forms::script::Scripted()) {
        forms::script::Shown s;
        s.kind = QStringLiteral("msgbox");
        s.title = title;
        s.prompt = prompt;
        s.icon = QMessageBox::Question;
        forms::script::Take(s);
        return;
    }
    QMessageBox box(QMessageBox::Question, title, prompt, QMessageBox::Ok, owner);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

int32_t vbColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

frmQLM::frmQLM(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQLM"));
    forms::Borderless(this, true);
    forms::ShowInTaskbar(this, false);
    ClientSize(8655, 1005);

    upProBar1 = new controls::upProBar(this);
    upProBar1->setObjectName(QStringLiteral("upProBar1"));
    upProBar1->Move(0, 0, 8655, 975);
    upProBar1->Color(vbColor(QColor(49, 106, 197)));
    upProBar1->ShowText(true);

    QFont font(QStringLiteral("宋体"));
    font.setPointSize(15);
    const int32_t face = vbColor(QApplication::palette().color(QPalette::Button));
    const struct
    {
        double left, width;
        const char* caption;
    } design[] = {{0, 4455, "下载(&D)"}, {4440, 4215, "退出(&E)"}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new controls::XPButton(this);
        b->setObjectName(QStringLiteral("XPButton1_%1").arg(i));
        b->Move(design[i].left, 0, design[i].width, 975);
        b->Caption(QString::fromUtf8(design[i].caption));
        b->setFont(font);
        b->cfore(vbColor(QColor(181, 209, 240)));
        b->cback(face);
        XPButton1.Add(i, b);
    }
    XPButton1.OnEach([this](controls::XPButton* b, int i) {
        connect(b, &controls::XPButton::Click, this, [this, i] { XPButton1_Click(i); });
    });
    upProBar1->lower();
    forms::CenterOnScreen(this);
}

frmQLM::~frmQLM() = default;

clsUPQLM& frmQLM::UPQLM()
{
    if (!upqlm_)
        upqlm_ = std::make_unique<clsUPQLM>();
    return *upqlm_;
}

bool frmQLM::Form_Load(const QString& commandLine)
{
    mCmdFile = commandLine;
    forms::TopMost(this, true);
    // One updater at a time: a second one keeps its design captions and only closes.
    instance_ = std::make_unique<QLockFile>(win::PlatformRoot() + QStringLiteral("/Upload.lock"));
    instance_->setStaleLockTime(0);
    if (!instance_->tryLock(0))
        return true;
    const bool quiet = mCmdFile.endsWith('P');
    if (quiet)
        mCmdFile.chop(1);
    if (!mCmdFile.right(3).toUpper().endsWith(QStringLiteral("EXE")) ||
        clsUPQLM::ProgramName(mCmdFile).isEmpty()) {
        Unload();
        return false;
    }
    XPButton1(0)->Caption(UPQLM().DisplayVerInfo(mCmdFile));
    if (quiet && !XPButton1(0)->Caption().startsWith(QStringLiteral("有"))) {
        Unload();
        return false;
    }
    return true;
}

void frmQLM::XPButton1_Click(int Index)
{
    if (busy_)
        return;
    controls::XPButton* b = XPButton1(Index);
    if (b && b->Caption().startsWith(QStringLiteral("有")) && instance_ && instance_->isLocked()) {
        busy_ = true;
        upProBar1->Text(upqlm::kBarText);
        UPQLM().upProBar(upProBar1);
        upProBar1->Visible(true);
        upProBar1->raise();
        XPButton1(0)->Visible(false);
        XPButton1(1)->Visible(false);
        // The class asks the running program to close once the package is in and checked.
        const QString result = UPQLM().FileDown(mCmdFile);
        UPQLM().upProBar(nullptr);
        MsgBox(this, result, upqlm::kTitle);
        busy_ = false;
    }
    forms::TopMost(this, false);
    const bool shown = isVisible();
    Unload();
    if (!shown)
        emit unloaded();
}

void frmQLM::closeEvent(QCloseEvent* e)
{
    // Not while a download runs: the window closes when it has ended.
    if (busy_)
        e->ignore();
    else
        forms::Form::closeEvent(e);
}
