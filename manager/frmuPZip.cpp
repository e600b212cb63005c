#include "manager/frmuPZip.h"

#include "engine/Engine.h"
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "platform/forms/script.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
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
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    resize(forms::ToPixels(6000), forms::ToPixels(2490));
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
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("数据库名"), 1800);
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("大小"), 800);
    LVZip->ColumnHeaders().Add(0, {}, QStringLiteral("日期"), 1600);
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
    show();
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
            row->SubItems(1, QString::number(info.size() / 1000000) + QStringLiteral("MB"));
            row->SubItems(2, vb::FormatYMD(info.lastModified().date()));
        }
    }
}

void frmuPZip::CommZip_Click(int Index)
{
    auto& e = Engine();
    if (Index == 0) {
        forms::ListItem* row = LVZip->SelectedItem();
        if (!e || !row || !waitBank_.isEmpty())
            return;
        const QString name = row->Text();
        const QString bankFile = win::AppPath() + "\\data\\" + name + ".QBD";
        if (name == e->FileMdb()) {
            // The name is kept: the reopening must not depend on the list.
            waitBank_ = name;
            e->CloseMdbConn();
            if (frmMain* w = frmMain::loaded())
                w->hide();
            Timer1->Enabled(true);
        }
        const QString& mode = basCON::ZipMode;
        if (mode == QStringLiteral("5")) {
            e->DeComPress(win::AppPath() + "\\data\\", ZipFolder + name + "." + kArchive, true);
        } else if (mode == QStringLiteral("4")) {
            const QString archive = ZipFolder + name + "." + kArchive;
            e->CoMpress(QFileInfo::exists(archive), bankFile, archive, true);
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
        if (!waitBank_.isEmpty())
            hide(); // the wait goes on; the main window comes back with the bank
        else
            unloadSelf();
    }
}

void frmuPZip::Timer1_Timer()
{
    auto& e = Engine();
    if (waitBank_.isEmpty()) {
        Timer1->Enabled(false);
        return;
    }
    if (e && e->CloseExe(QStringLiteral("7z")))
        return;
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
    if (theDialog() == this)
        theDialog() = nullptr;
    Timer1->Enabled(false);
    hide();
    deleteLater();
}
