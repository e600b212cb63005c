#include "manager/frmuPZip.h"

#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/script.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

namespace {

QPointer<frmuPZip>& theDialog()
{
    static QPointer<frmuPZip> d;
    return d;
}

QString dataFolder()
{
    return win::AppPath() + QStringLiteral("/data/");
}

// Archives on this system are 7z archives.
const QString kArchive = QStringLiteral("7z");

} // namespace

frmuPZip* frmuPZip::Open()
{
    auto& d = theDialog();
    if (!d) {
        d = new frmuPZip;
        d->Form_Load();
    } else {
        d->show();
        d->raise();
    }
    return d;
}

frmuPZip* frmuPZip::loaded()
{
    return theDialog();
}

void frmuPZip::Close()
{
    if (frmuPZip* d = theDialog()) {
        d->Timer1->Enabled(false);
        d->unloadSelf();
    }
}

frmuPZip::frmuPZip()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A tool window with a title bar: no taskbar button, but it can be moved off what it covers.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(forms::ToPixels(6000), forms::ToPixels(2490));
    Shape1 = new forms::Shape(this);
    Shape1->Move(15, 15, 5940, 2475);
    Shape1->BorderColor(QColor(0xFF, 0x00, 0xFF));
    Shape1->BorderWidth(2);
    Shape1->FillColor(QColor(0xC0, 0xC0, 0xFF));
    Shape1->FillStyle(0);
    Shape1->lower();
    LabZip = new forms::Label(this);
    LabZip->ForeColor(QColor(0, 0, 0xFF));
    LabZip->BackStyle(0);
    LabZip->Move(120, 100, 5700, 255);
    LVZip = new forms::ListView(this);
    LVZip->Move(80, 360, 4050, 2055);
    // The three columns fit the list's width: a whole date and a size in KB or MB stay readable.
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("数据库名"), 1350);
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("大小"), 900);
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("日期"), 1700);
    const char* captions[] = {"", "路径(&P)", "退出(&E)"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new controls::XPButton(this);
        b->Move(4320, 360 + i * 720, 1575, 615);
        b->Caption(QString::fromUtf8(captions[i]));
        b->setFont(QFont(QStringLiteral("宋体"), 9));
        CommZip.Add(i, b);
        connect(b, &controls::XPButton::Click, this, [this, i] { CommZip_Click(i); });
    }
    Timer1 = new forms::Timer(this);
    Timer1->Interval(1000);
    Timer1->Enabled(false);
    connect(Timer1, &forms::Timer::Tick, this, [this] { Timer1_Timer(); });
}

void frmuPZip::Form_Load()
{
    basCON::FlattenListHeader(LVZip);
    const QString& mode = basCON::ZipMode;
    if (mode == QStringLiteral("5")) {
        CommZip(0)->Caption(QStringLiteral("解压(&H)"));
        ZipFolder = win::AppPath() + "/";
        BackList(kArchive);
        Caption(QStringLiteral("选择要解压的数据库"));
    } else {
        const bool backup = mode == QStringLiteral("4");
        CommZip(0)->Caption(backup ? QStringLiteral("备份(&B)") : QStringLiteral("整理(&Z)"));
        ZipFolder = dataFolder();
        BackList(QStringLiteral("QBD"));
        ZipFolder = win::AppPath() + "/";
        Caption(QStringLiteral("选择要") + (backup ? QStringLiteral("备份") : QStringLiteral("整理")) +
                QStringLiteral("的数据库"));
    }
    if (mode == QStringLiteral("6"))
        LabZip->Caption(QStringLiteral("请选择整理的文件名！"));
    else if (LVZip->ListItems().Count() == 0)
        LabZip->Caption(QStringLiteral("请选择备份数据库的路径！"));
    else
        setFolderLabel();
    centreOverMainWindow();
    show();
}

void frmuPZip::centreOverMainWindow()
{
    frmMain* w = frmMain::loaded();
    if (!w || !w->isVisible()) {
        forms::CenterOnScreen(this);
        return;
    }
    QRect r = frameGeometry();
    r.moveCenter(w->frameGeometry().center());
    move(r.topLeft());
}

void frmuPZip::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        CommZip_Click(2);
        return;
    }
    forms::Form::keyPressEvent(e);
}

QString frmuPZip::SizeText(qint64 bytes)
{
    if (bytes < 1000000)
        return QString::number(bytes > 0 && bytes < 1000 ? 1 : bytes / 1000) + QStringLiteral("KB");
    return QString::number(bytes / 1000000) + QStringLiteral("MB");
}

void frmuPZip::setBusy(const QString& what)
{
    busy_ = !what.isEmpty();
    for (int i = 0; i < 3; ++i)
        CommZip(i)->setEnabled(!busy_);
    if (busy_) {
        idleLabel_ = LabZip->Caption();
        LabZip->Caption(what);
    } else {
        LabZip->Caption(idleLabel_);
    }
    // The wait shows before the work begins.
    LabZip->repaint();
}

void frmuPZip::setFolderLabel()
{
    LabZip->Caption(QStringLiteral("备份文件的路径是《") + ZipFolder + QStringLiteral("》"));
}

void frmuPZip::BackList(const QString& extension)
{
    LVZip->ListItems().Clear();
    if (frmMain* w = frmMain::loaded())
        LVZip->SmallIcons(w->imImageList[0]);
    const bool banks = extension.compare(QStringLiteral("QBD"), Qt::CaseInsensitive) == 0;
    const QDir dir(ZipFolder);
    const QStringList names = dir.entryList({"*." + extension}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& f : names) {
        const int cut = static_cast<int>(extension.size()) + 1;
        if (f.size() < cut + 4 || f.endsWith(QStringLiteral("资源导出.QBD"), Qt::CaseInsensitive))
            continue;
        const QString name = f.left(f.size() - cut);
        if (banks) {
            bool oneByte = false;
            for (QChar c : name)
                oneByte = oneByte || c.unicode() < 0x80;
            if (oneByte)
                continue;
        }
        const QFileInfo info(dir.filePath(f));
        if (forms::ListItem* row = LVZip->ListItems().Add(0, {}, name, banks ? 7 : 8)) {
            row->SubItems(1, SizeText(info.size()));
            row->SubItems(2, vb::FormatYMD(info.lastModified().date()));
        }
    }
    // The action button shows the picture of what it works on.
    if (frmMain* w = frmMain::loaded())
        if (forms::ListImage* picture = w->imImageList[0]->ListImages().Item(banks ? 7 : 8))
            CommZip(0)->Image(picture->Picture());
}

void frmuPZip::CommZip_Click(int Index)
{
    auto& e = Engine();
    if (Index == 0) {
        forms::ListItem* row = LVZip->SelectedItem();
        if (!e || !row || !waitBank_.isEmpty() || busy_)
            return;
        const QString name = row->Text();
        const QString bankFile = win::AppPath() + "\\data\\" + name + ".QBD";
        const QString& mode = basCON::ZipMode;
        const QString archive = ZipFolder + name + "." + kArchive;
        if (mode == QStringLiteral("5")) {
            // An archive gone since the list was made is said at once, and the list follows.
            if (!QFileInfo(archive).isFile()) {
                e->msGBoxXP(QStringLiteral("备份文件《") + name + "." + kArchive +
                                QStringLiteral("》已经不存在，不能恢复题库！"),
                            5, false, QStringLiteral("恢复题库"));
                BackList(kArchive);
                return;
            }
            // The bank's content is replaced: the teacher sees which backup, of when, first.
            const QDateTime when = QFileInfo(archive).lastModified();
            if (!e->msGBoxXP(QStringLiteral("确实要用《") + name + "." + kArchive + QStringLiteral("》（") +
                                 when.toString(QStringLiteral("yyyy年M月d日 hh:mm")) +
                                 QStringLiteral("）恢复题库吗？现有内容将被替换！"),
                             2, true, QStringLiteral("恢复题库")))
                return;
        }
        if (name == e->FileMdb()) {
            // The name is kept: the reopening must not depend on the list.
            waitBank_ = name;
            e->CloseMdbConn();
            if (frmMain* w = frmMain::loaded())
                w->hide();
            Timer1->Enabled(true);
        }
        if (mode == QStringLiteral("5")) {
            setBusy(QStringLiteral("正在从《") + name + "." + kArchive +
                    QStringLiteral("》恢复题库，请稍候……"));
            // The dialog's timer keeps ticking during the wait; it must not reopen the bank or
            // unload the dialog under this call.
            inRestore_ = true;
            e->DeComPress(win::AppPath() + "\\data\\", archive, true);
            inRestore_ = false;
            setBusy(QString());
            if (unloadPending_) {
                unloadSelf();
                return;
            }
        } else if (mode == QStringLiteral("4")) {
            setBusy(QStringLiteral("正在备份题库《") + name + QStringLiteral("》，请稍候……"));
            e->CoMpress(QFileInfo::exists(archive), bankFile, archive, true);
            // The timer reads the archiver's end, whichever bank it packs.
            Timer1->Enabled(true);
        } else if (mode == QStringLiteral("6")) {
            if (!e->JRODBP(bankFile)) {
                lastNotice = QStringLiteral("打开的数据库，不能进行整理！");
                if (!forms::script::Scripted())
                    QMessageBox::question(this, QString(), lastNotice,
                                          QMessageBox::StandardButtons(QMessageBox::Ok));
            }
        }
        return;
    }
    if (Index == 1) {
        if (!e)
            return;
        QString folder = e->PathNameDOC(forms::hWnd(this), QStringLiteral("请选择备份数据库的路径！"));
        if (folder.isEmpty() || folder == QStringLiteral("\\") || folder == QStringLiteral("/"))
            folder = win::AppPath() + "/";
        folder = win::FixPath(folder);
        if (!folder.endsWith('/'))
            folder += '/';
        ZipFolder = folder;
        // Restoring lists the archives of the chosen folder; the other modes keep the banks.
        if (basCON::ZipMode == QStringLiteral("5"))
            BackList(kArchive);
        setFolderLabel();
        return;
    }
    if (Index == 2) {
        if (!waitBank_.isEmpty() || busy_)
            hide(); // the wait goes on; the main window comes back with the bank
        else
            unloadSelf();
    }
}

void frmuPZip::Timer1_Timer()
{
    if (inRestore_)
        return;
    auto& e = Engine();
    if (e && e->CloseExe(QStringLiteral("7z")))
        return;
    // The archiver has ended and the engine has said how it went.
    if (busy_)
        setBusy(QString());
    if (waitBank_.isEmpty()) {
        Timer1->Enabled(false);
        if (isHidden())
            unloadSelf();
        return;
    }
    Timer1->Enabled(false);
    frmMain* w = frmMain::loaded();
    if (e && e->OpenMdbConn(win::AppPath() + "\\data\\" + waitBank_ + ".QBD")) {
        waitBank_.clear();
        if (w) {
            w->ShowChapters();
            w->show();
            w->munPpt_Click(0);
        }
        unloadSelf();
        return;
    }
    waitBank_.clear();
    if (w)
        w->Form_Unload();
    unloadSelf();
}

void frmuPZip::closeEvent(QCloseEvent* e)
{
    e->ignore();
    CommZip_Click(2);
}

void frmuPZip::unloadSelf()
{
    if (inRestore_) {
        // Unloaded (with the main window, say) while the restore runs: once it has returned.
        unloadPending_ = true;
        hide();
        return;
    }
    if (theDialog() == this)
        theDialog() = nullptr;
    Timer1->Enabled(false);
    hide();
    deleteLater();
}
