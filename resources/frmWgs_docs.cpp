// The document commands: preview, open, upload and save, delete, download to a folder, and the
// library maintenance (backup, compaction, another library, exit).
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/form.h"
#include "platform/win/paths.h"
#include "platform/win/process.h"
#include "platform/win/vb.h"
#include "platform/word/word.h"
#include "resources/basCONHB.h"
#include "resources/docnames.h"
#include "resources/frmRegHB.h"
#include "resources/frmWgs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSaveFile>
#include <QThread>

namespace {

// Replaces the file through a temporary one and a rename; a link standing at the path is
// dropped first, so nothing is ever written through it.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !QFile::remove(path)) {
        *error = QStringLiteral("不能替换文件《") + path + QStringLiteral("》");
        return false;
    }
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *error = QStringLiteral("不能写入文件《") + path + QStringLiteral("》：") + f.errorString();
        return false;
    }
    return true;
}

bool isWordPackage(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace

bool frmWgs::SaveDocToFile(int32_t DocNo, const QString& Path, QString* error)
{
    QString dummy;
    QString& why = error ? *error : dummy;
    auto& e = Engine();
    if (!e) {
        why = QStringLiteral("没有打开的资源库");
        return false;
    }
    e->strSQL(QStringLiteral("Select 节,内容 From 文档表 Where 编号=") + sql::number(DocNo));
    auto rs = e->TkRecord();
    if (!rs) {
        why = e->LastDbError();
        return false;
    }
    if (rs->EOF()) {
        why = QStringLiteral("这个文档已经不在资源库中");
        return false;
    }
    const QString folder = rs->Fields(QStringLiteral("节")).Value().toString();
    if (!Path.isEmpty()) {
        const QByteArray bytes = rs->Fields(QStringLiteral("内容")).Value().toByteArray();
        if (!writeFile(Path, bytes, &why)) {
            rs->Close();
            return false;
        }
    }
    rs->Close();
    forms::Node* S = TreeView1->SelectedItem();
    if (!(isSubFolder(S) && S->Text().compare(folder, Qt::CaseInsensitive) == 0)) {
        for (int i = 1; i <= TreeView1->Nodes().Count(); ++i) {
            forms::Node* n = TreeView1->Nodes().Item(i);
            if (isSubFolder(n) && n->Text().compare(folder, Qt::CaseInsensitive) == 0) {
                TreeView1->SelectedItem(n);
                n->EnsureVisible();
                break;
            }
        }
    }
    return true;
}

void frmWgs::showBoxesFromStart()
{
    // Narrow boxes show the beginning of their text, not its end.
    for (controls::FTextBox* b : {FTextBox1, FTextBox2, FTextBox3})
        b->setCursorPosition(0);
}

void frmWgs::clearPreview()
{
    OLE1->Delete();
    PicView->clear();
    PicView->setProperty("source", QString());
    PicView->hide();
    NoteView->hide();
    OLE1->show();
}

void frmWgs::showPreview(const QString& path, const QString& type)
{
    const QString t = type.toUpper();
    if (docnames::IsPictureType(t)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage img = reader.read();
        if (!img.isNull()) {
            OLE1->Delete();
            OLE1->hide();
            NoteView->hide();
            PicView->setProperty("source", path);
            const QSize room = PicView->size() - QSize(8, 8);
            const QImage shown = img.width() > room.width() || img.height() > room.height()
                                     ? img.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     : img;
            PicView->setPixmap(QPixmap::fromImage(shown));
            PicView->show();
            return;
        }
    }
    QString why;
    if ((t == QStringLiteral("DOCX") || t == QStringLiteral("DOC")) && isWordPackage(path)) {
        PicView->hide();
        NoteView->hide();
        OLE1->show();
        if (OLE1->CreateEmbed(path))
            return;
        why = OLE1->LastError() + QStringLiteral("\n");
    }
    OLE1->Delete();
    OLE1->hide();
    PicView->hide();
    NoteView->setText(QStringLiteral("《") + QFileInfo(path).fileName() +
                      QStringLiteral("》不能在这里预览。\n") + why +
                      QStringLiteral("双击它，或用“下载打开文件”以系统的程序打开。"));
    NoteView->show();
}

bool frmWgs::startPlayer(const QString& path)
{
    auto& e = Engine();
    QString player =
        e ? e->ReadIni(QStringLiteral("播放器"), QStringLiteral("SWF"), basCONHB::IniPath).trimmed()
          : QString();
    // The settings file answers "0" for a player it does not name: the desktop's program plays it then.
    if (player == QStringLiteral("0"))
        player.clear();
    const bool started =
        player.isEmpty() ? win::ShellExecuteOpen(path) : win::Shell(win::FixPath(player), {path}) > 0;
    if (!started)
        report(QStringLiteral("没有能播放《") + QFileInfo(path).fileName() + QStringLiteral("》的程序！"));
    return started;
}

bool frmWgs::openWithDesktop(const QString& path, const QString& type, const QString& name)
{
    if (docnames::IsExecutableType(type) || docnames::LooksExecutable(path)) {
        report(QStringLiteral("《") + name + QStringLiteral("》的类型是") + type.toUpper() +
               QStringLiteral("，属于程序或脚本，为了安全不能打开！\n可以用“下载到文件夹”保存后再处理。"));
        return false;
    }
    if (win::ShellExecuteOpen(path))
        return true;
    report(QStringLiteral("没有找到能打开《") + QFileInfo(path).fileName() + QStringLiteral("》的程序！"));
    return false;
}

void frmWgs::ListView1_ItemClick(forms::ListItem* Item)
{
    if (!Item)
        return;
    FTextBox1->Text(Item->Text());
    FTextBox2->Text(Item->SubItems(1));
    FTextBox3->Text(Item->SubItems(3));
    showBoxesFromStart();
    CurDocNo = Item->SubItems(4).toInt();
    CurDocPath = docnames::FileIn(basCONHB::TempDir, Item->Text(), Item->SubItems(1));
    if (CurDocPath.isEmpty()) {
        clearPreview();
        report(QStringLiteral("文档名称《") + Item->Text() + QStringLiteral("》不能用作文件名！"));
        return;
    }
    QString why;
    if (!SaveDocToFile(CurDocNo, CurDocPath, &why)) {
        clearPreview();
        report(QStringLiteral("《") + Item->Text() + QStringLiteral("》不能取出：") + why);
        return;
    }
    if (Item->SubItems(1).toUpper() == QStringLiteral("SWF")) {
        // The player shows it; the preview must not go on showing the document clicked before.
        clearPreview();
        startPlayer(CurDocPath);
    } else
        showPreview(CurDocPath, Item->SubItems(1));
}

void frmWgs::ListView1_DblClick()
{
    munFileG_Click(1);
}

void frmWgs::ListView1_MouseUp(int Button, int, double, double)
{
    if (Button == 2)
        forms::PopupMenu(munFileGS, this);
}

void frmWgs::ListView1_OLEDragOver(forms::DataObject*, int& Effect, int Button, int, double, double, int)
{
    if (Button == 2)
        Effect = 1;
}

void frmWgs::munFileG_Click(int Index)
{
    forms::MenuItem* menuItem = munFileG->Item(Index);
    auto& e = Engine();
    if (!menuItem || !e)
        return;
    const QString caption = menuItem->Caption();
    forms::ListItem* doc = ListView1->SelectedItem();
    forms::Node* S = TreeView1->SelectedItem();

    if (caption == QStringLiteral("下载打开文件")) {
        if (!doc)
            return;
        const QString path = docnames::FileIn(basCONHB::TempDir, doc->Text(), doc->SubItems(1));
        if (path.isEmpty()) {
            report(QStringLiteral("文档名称《") + doc->Text() + QStringLiteral("》不能用作文件名！"));
            return;
        }
        CurDocPath = path;
        QString why;
        if (!SaveDocToFile(doc->SubItems(4).toInt(), CurDocPath, &why)) {
            report(QStringLiteral("《") + doc->Text() + QStringLiteral("》不能取出：") + why);
            return;
        }
        if (doc->SubItems(1).toUpper() == QStringLiteral("SWF"))
            startPlayer(CurDocPath);
        else
            openWithDesktop(CurDocPath, doc->SubItems(1), doc->Text());
        return;
    }

    if (caption == QStringLiteral("上传到数据库")) {
        QString picked = CurDocPath;
        const bool chosen = e->GetDBName(QStringLiteral("*"), picked, QStringLiteral("打开上传的文档"),
                                         forms::hWnd(this), true);
        CurDocPath = chosen ? picked : QString();
        if (!chosen || CurDocPath.isEmpty())
            return;
        const QString file = win::FixPath(CurDocPath);
        const docnames::NameAndType split = docnames::SplitFileName(file);
        FTextBox1->Text(split.name);
        FTextBox2->Text(split.type);
        FTextBox3->Text(vb::ShortDate(QFileInfo(file).lastModified().date()));
        CurDocNo = 0;
        showBoxesFromStart();
        clearPreview(); // the preview showed another document
        return;
    }

    if (caption == QStringLiteral("保存到数据库")) {
        if (!isSubFolder(S)) {
            box(QStringLiteral("没有选择具体的某一文档次目录,不能进行保存！"), 1);
            return;
        }
        const QString name = FTextBox1->Text().trimmed(), type = FTextBox2->Text().trimmed();
        if (((name.isEmpty() || type.isEmpty()) && CurDocNo == 0) || CurDocPath.isEmpty()) {
            box(QStringLiteral("没有进行上传的文档文件,不能进行保存！"), 1);
            return;
        }
        if (docnames::BaseName(name) != name || docnames::BaseName(type) != type) {
            report(QStringLiteral("文档名称和类型中不能有“/”和“\\”！"));
            return;
        }
        // Edits made to that file in the word processor are saved into it first.
        if (word::Application* app = basCONHB::WordObj ? basCONHB::WordObj : e->GETWord()) {
            word::Document open = app->Documents().Item(CurDocPath);
            if (!open.IsNull())
                open.Close(word::wdSaveChanges);
        }
        const QString file = win::FixPath(CurDocPath);
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable()) {
            report(QStringLiteral("文件《") + file + QStringLiteral("》不能读取，没有保存！"));
            return;
        }
        bool ok = false;
        const bool rewrite = CurDocNo != 0;
        qint64 no = CurDocNo;
        if (rewrite) {
            if (firstValue(QStringLiteral("select count(*) from 文档表 where 编号=") + sql::number(no), &ok)
                        .toInt() != 1 ||
                !ok) {
                report(QStringLiteral("这个文档已经不在资源库中，没有保存！"));
                return;
            }
            e->SaveWG(QStringLiteral(" where 编号=") + sql::number(no), file, S->Text(), name, type);
        } else {
            const qint64 before =
                firstValue(QStringLiteral("select max(编号) from 文档表"), &ok).toLongLong();
            if (!ok) {
                report(QStringLiteral("文档列表不能读取，没有保存！\n") + e->LastDbError());
                return;
            }
            e->SaveWG(QString(), file, S->Text(), name, type);
            no = firstValue(QStringLiteral("select max(编号) from 文档表"), &ok).toLongLong();
            if (no <= before)
                no = 0;
        }
        // The row counts as stored only when it holds the whole file under the chosen sub-folder.
        const QString stored =
            no ? firstValue(QStringLiteral("select length(内容) || '|' || 节 from 文档表 where 编号=") +
                                sql::number(no),
                            &ok)
               : QString();
        const QString expected = QString::number(info.size()) + "|" + S->Text();
        if (!ok || stored.compare(expected, Qt::CaseInsensitive) != 0) {
            report(QStringLiteral("《") + name + QStringLiteral("》没有保存到资源库！") +
                   (e->LastDbError().isEmpty() ? QString() : "\n" + e->LastDbError()));
            return;
        }
        FillDocList(true, SubFolderFilter(S->Text()));
        if (!rewrite) {
            // The picked file is stored: a second save needs a new pick.
            CurDocPath.clear();
            CurDocNo = 0;
            FTextBox1->Text({});
            FTextBox2->Text({});
            FTextBox3->Text({});
        }
        box(QStringLiteral("《") + name + QStringLiteral("》已保存到《") + S->Text() + QStringLiteral("》！"),
            1);
        return;
    }

    if (caption == QStringLiteral("从数据库删除")) {
        if (!doc)
            return;
        bool number = false;
        const int no = doc->SubItems(4).toInt(&number);
        if (!number)
            return;
        if (!box(QStringLiteral("确实要删除《") + (S ? S->Text() : QString()) + "--" + doc->Text() +
                     QStringLiteral("》吗？"),
                 5, true))
            return;
        if (!runInTransaction({QStringLiteral("Delete * From 文档表 where 编号=") + sql::number(no)}))
            return;
        if (CurDocNo == no) {
            CurDocNo = 0;
            CurDocPath.clear();
        }
        ListView1->ListItems().Remove(doc);
        return;
    }

    if (caption == QStringLiteral("下载到文件夹")) {
        if (!doc)
            return;
        const QString folder = e->PathNameDOC(forms::hWnd(this), QStringLiteral("请选择下载文件的路径！"));
        if (folder.isEmpty() || folder == QStringLiteral("\\"))
            return; // the dialog was cancelled
        const QString path = docnames::FileIn(win::FixPath(folder), doc->Text(), doc->SubItems(1));
        if (path.isEmpty()) {
            report(QStringLiteral("文档名称《") + doc->Text() + QStringLiteral("》不能用作文件名！"));
            return;
        }
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            if (!box(QStringLiteral("文件夹中已经有《") + QFileInfo(path).fileName() +
                         QStringLiteral("》，要替换它吗？"),
                     2, true))
                return;
        }
        QString why;
        if (!SaveDocToFile(doc->SubItems(4).toInt(), path, &why))
            report(QStringLiteral("《") + doc->Text() + QStringLiteral("》没有下载：") + why);
    }
}

void frmWgs::munWenG_Click(int Index)
{
    forms::MenuItem* item = munWenG->Item(Index);
    if (!item)
        return;
    const QString caption = item->Caption();
    if (caption == QStringLiteral("备份")) {
        backup();
    } else if (caption == QStringLiteral("压缩")) {
        compact();
    } else if (caption == QStringLiteral("打开")) {
        frmRegHB* chooser = frmRegHB::loaded();
        if (!chooser)
            chooser = new frmRegHB;
        chooser->show();
        chooser->raise();
    } else if (caption == QStringLiteral("退出")) {
        Form_Unload();
    }
}

void frmWgs::backup()
{
    auto& e = Engine();
    if (!e ||
        !box(QStringLiteral("确实要备份文档数据库吗？"), 5, true, QStringLiteral("选择备份则要关闭此界面！")))
        return;
    // The engine names the missing archiver itself; the window stays open then.
    if (e->WinPath().isEmpty())
        return;
    const QString name = e->FileMdb();
    const QString archive = win::AppPath() + "/" + name + ".7z";
    e->CloseMdbConn();
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The engine says how the run went, success included, once the archiver has ended; the
    // library file is read meanwhile, so the window waits for it.
    e->CoMpress(QFileInfo::exists(archive), win::AppPath() + "\\data\\" + name + ".QBD", archive, true);
    while (e->CloseExe(QStringLiteral("7z"))) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(20);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    Form_Unload();
}

void frmWgs::compact()
{
    auto& e = Engine();
    if (!e ||
        !box(QStringLiteral("确实要压缩文档数据库吗？"), 5, true, QStringLiteral("选择压缩则要关闭此界面！")))
        return;
    const QString name = e->FileMdb();
    e->CloseMdbConn();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = e->JRODBP(win::AppPath() + "\\data\\" + name + ".QBD");
    QApplication::restoreOverrideCursor();
    if (!ok)
        report(QStringLiteral("资源库《") + name + QStringLiteral("》没有压缩成功，文件保持原样！"));
    Form_Unload();
}
