#include "updater/frmQLM.h"

#include "updater/clsUPQLM.h"

#include "platform/forms/script.h"
#include "platform/win/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace {

// MsgBox with the question icon and the OK button.
void MsgBox(QWidget* owner, const QString& prompt, const QString& title)
{
    if (forms::script::Scripted()) {
        forms::script::Shown s;
        s.kind = QStringLiteral("box");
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

// Design layout, in twips.
constexpr double kWidth = 8655, kHeight = 975, kMessageWidth = 4455, kCancelWidth = 2055;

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
    if (!quiet) {
        // The check may wait on a slow network: the window says so meanwhile, and 退出 or a
        // close ends it at once.
        busy_ = Busy::Checking;
        XPButton1(0)->Caption(upqlm::kChecking);
        XPButton1(0)->Enabled(false);
        show();
    }
    const QString message = UPQLM().DisplayVerInfo(mCmdFile);
    const bool left = busy_ == Busy::Checking && (UPQLM().Cancelled() || !isVisible());
    busy_ = Busy::No;
    XPButton1(0)->Enabled(true);
    if (left) {
        Unload();
        return false;
    }
    XPButton1(0)->Caption(message);
    FitCaptions();
    if (quiet && !XPButton1(0)->Caption().startsWith(QStringLiteral("有"))) {
        Unload();
        return false;
    }
    return true;
}

// A message wider than button 0 takes room from the exit button, which keeps what its own
// caption needs, and is drawn smaller only when even that room is too narrow.
void frmQLM::FitCaptions()
{
    controls::XPButton* message = XPButton1(0);
    controls::XPButton* exit = XPButton1(1);
    constexpr int kMargin = 12; // each side of a caption
    const auto advance = [](const QFont& f, const QString& caption) {
        return QFontMetrics(f).horizontalAdvance(QString(caption).remove('&'));
    };
    const int total = width(), height = message->height(), designed = forms::ToPixels(kMessageWidth);
    const int room = std::max(designed, total - advance(exit->font(), exit->Caption()) - 2 * kMargin);
    QFont font = message->font();
    const int text = advance(font, message->Caption());
    const int wanted = std::clamp(text + 2 * kMargin, designed, room);
    if (text + 2 * kMargin > wanted) {
        font.setPointSizeF(font.pointSizeF() * (wanted - 2 * kMargin) / text);
        message->setFont(font);
    }
    if (wanted == message->width())
        return;
    message->setGeometry(0, 0, wanted, height);
    exit->setGeometry(wanted - 1, 0, total - wanted + 1, height);
}

void frmQLM::XPButton1_Click(int Index)
{
    if (busy_ == Busy::Downloading) {
        if (Index == 1)
            UPQLM().Cancel();
        return;
    }
    if (busy_ == Busy::Checking) {
        UPQLM().Cancel();
        forms::TopMost(this, false);
        Unload();
        return;
    }
    controls::XPButton* b = XPButton1(Index);
    if (b && b->Caption().startsWith(QStringLiteral("有")) && instance_ && instance_->isLocked()) {
        busy_ = Busy::Downloading;
        upProBar1->Text(upqlm::kBarText);
        UPQLM().upProBar(upProBar1);
        // The bar leaves the right end to 取消, which stops the download at once.
        upProBar1->Move(0, 0, kWidth - kCancelWidth, kHeight);
        upProBar1->Visible(true);
        upProBar1->raise();
        XPButton1(0)->Visible(false);
        XPButton1(1)->Move(kWidth - kCancelWidth, 0, kCancelWidth, kHeight);
        XPButton1(1)->Caption(upqlm::kCancelCaption);
        XPButton1(1)->raise();
        // The class asks the running program to close once the package is in and checked.
        const QString result = UPQLM().FileDown(mCmdFile);
        UPQLM().upProBar(nullptr);
        delete ask_;
        XPButton1(1)->Enabled(false);
        MsgBox(this, result, upqlm::kTitle);
        busy_ = Busy::No;
    }
    forms::TopMost(this, false);
    const bool shown = isVisible();
    Unload();
    if (!shown)
        emit unloaded();
}

void frmQLM::AskToCancel()
{
    if (forms::script::Scripted()) {
        forms::script::Shown s;
        s.kind = QStringLiteral("box");
        s.title = upqlm::kTitle;
        s.prompt = upqlm::kAskCancel;
        s.icon = QMessageBox::Question;
        const auto answer = forms::script::Take(s);
        if (answer && answer->action == forms::script::Action::Ok)
            UPQLM().Cancel();
        return;
    }
    if (ask_) {
        ask_->raise();
        return;
    }
    // Not modal to the program: the download goes on while the question is open.
    ask_ = new QMessageBox(QMessageBox::Question, upqlm::kTitle, upqlm::kAskCancel,
                           QMessageBox::Yes | QMessageBox::No, this);
    ask_->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    ask_->button(QMessageBox::No)->setText(QStringLiteral("否"));
    ask_->setAttribute(Qt::WA_DeleteOnClose);
    ask_->setWindowFlag(Qt::WindowStaysOnTopHint);
    connect(ask_, &QMessageBox::finished, this, [this](int r) {
        if (r == QMessageBox::Yes && busy_ == Busy::Downloading)
            UPQLM().Cancel();
    });
    ask_->open();
}

void frmQLM::closeEvent(QCloseEvent* e)
{
    switch (busy_) {
    case Busy::Checking: // nothing is lost: the check ends with the window
        UPQLM().Cancel();
        forms::Form::closeEvent(e);
        break;
    case Busy::Downloading: // the window closes once the download has ended
        e->ignore();
        AskToCancel();
        break;
    case Busy::No:
        forms::Form::closeEvent(e);
        break;
    }
}
