// The drawing board's menus 管理 and 工具: folder pictures, adding a Word file as a category,
// editing and storing the category document, the target switch, deleting an item, exit, the
// screenshot, the equation, and the presentation program as the target.
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/present/present.h"
#include "resources/NewMacros.h"
#include "resources/basCONHB.h"
#include "resources/basMDBHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmPicHB.h"
#include "resources/frmTextHB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScrollBar>

using namespace picboard;

namespace {

QString whereCategory(const QString& name)
{
    return QStringLiteral(" where 类别 =") + sql::text(name);
}

int32_t handleOf(QWidget* w)
{
    return static_cast<int32_t>(w->winId());
}

} // namespace

void frmPicHB::frmEDit_Click(int Index)
{
    switch (Index) {
    case 0:
        showFolderPictures();
        break;
    case 2:
        addWordFile();
        break;
    case 4:
        if (PicDocObj.IsNull()) {
            report(QStringLiteral("没有打开的类别文档。"));
            break;
        }
        if (basCONHB::WordObj)
            basCONHB::WordObj->Visible(true);
        PicDocObj.ActiveWindow().Visible(true);
        PicDocObj.Activate();
        break;
    case 5:
        SaveLibraryDocument(whereCategory(currentCategory()), currentCategory());
        break;
    case 7: {
        // The tick tells the new target.
        forms::MenuItem* item = frmEDit->Item(7);
        item->Checked(!item->Checked());
        if (item->Checked()) {
            if (auto& e = Engine())
                basCONHB::WordObj = e->GETWord();
        } else {
            QString why;
            if (!basCONHB::StartPowerPoint(&why)) {
                item->Checked(true);
                report(QStringLiteral("演示程序不能启动，仍然插入到WORD：") + why);
            }
            // The presentation's window came forward; the panel stays above it.
            raise();
        }
        break;
    }
    case 10:
        deleteItem();
        break;
    case 12:
        frmEDit->Item(12)->Checked(!frmEDit->Item(12)->Checked());
        break;
    case 13:
        exitBoard();
        break;
    default:
        break;
    }
}

void frmPicHB::frmTOO_Click(int Index)
{
    switch (Index) {
    case 0:
        DragFlag = 0;
        CaptureState = 1;
        frmMoVeHB::Show(this);
        break;
    case 2:
        if (targetIsWord())
            frmTextHB::Load(this);
        break;
    case 6:
        insertEquation();
        break;
    case 7:
        frmFuHaoHB::TargetIsWord = [this] { return targetIsWord(); };
        frmFuHaoHB::Presentation = [] { return PptObj; };
        frmFuHaoHB::Load(this);
        break;
    case 9:
        NewMacros::ClearWebMarks();
        break;
    default:
        break;
    }
}

void frmPicHB::munHXS_Click(int Index)
{
    for (int j = 0; j < munHXS->Count(); ++j)
        if (forms::MenuItem* m = munHXS->Item(j))
            m->Checked(j == Index);
}

void frmPicHB::insertElement(int number)
{
    int mode = -1;
    for (int j = 0; j < munHXS->Count() && mode < 0; ++j)
        if (forms::MenuItem* m = munHXS->Item(j); m && m->Checked())
            mode = j;
    if (mode < 0)
        return;
    QString why;
    if (!basMDBHB::InsertElement(int16_t(number), mode, &why))
        report(why);
}

void frmPicHB::showFolderPictures()
{
    auto& e = Engine();
    if (!e)
        return;
    const QString folder = e->PathNameDOC(handleOf(this), QStringLiteral("请选择图形文件的路径！"));
    if (folder.isEmpty())
        return;
    PicPath = folder;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clearThumbs();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ThumbButton* b0 = optThumb(0);
    b0->setGeometry(0, 0, ThumbAreaWidth / 2, ThumbAreaWidth / 2);
    const QSize thumb(std::max(1, b0->width() - 10), std::max(1, b0->height() - 10));
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList unreadable;
    int k = 0;
    const QString dir = QString(folder).replace('\\', '/');
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        const QString ext = name.right(3).toUpper();
        if (ext != "JPG" && ext != "BMP" && ext != "PNG" && ext != "WMF" && ext != "EMF")
            continue;
        if ((ext == "WMF" || ext == "EMF") && !readable.contains(ext.toLower().toLatin1())) {
            unreadable << name;
            continue;
        }
        QImageReader reader(QDir(dir).filePath(name));
        reader.setAllocationLimit(256);
        const QImage img = reader.read();
        if (img.isNull()) {
            unreadable << name;
            continue;
        }
        ThumbButton* b = k == 0 ? b0 : optThumb.Load(k);
        if (!b)
            break;
        b->Tag(QString());
        b->item = {};
        b->dropTarget = false;
        b->setAcceptDrops(false);
        b->setToolTip(name);
        b->Caption(name);
        b->Picture(basPICHB::DrawThumbnail(img, thumb, 1, img.width(), img.height()));
        b->show();
        ++k;
    }
    if (k == 0) {
        b0->item = {};
        b0->Tag(QString());
        b0->Picture(QImage());
        b0->Caption(QStringLiteral("（没有图片）"));
        b0->show();
    }
    // Folder pictures are not items of a category: nothing of them can be deleted.
    frmEDit->Item(10)->Enabled(false);
    ArrangeThumbnails(2);
    QApplication::restoreOverrideCursor();
    if (!unreadable.isEmpty())
        report(QStringLiteral("以下图形文件不能显示（不支持的格式或文件已损坏）：\n") +
               unreadable.join('\n'));
}

void frmPicHB::addWordFile()
{
    auto& e = Engine();
    if (!e)
        return;
    QString path;
    if (!e->GetDBName(QStringLiteral("docdocx"), path, QStringLiteral("打开Word文档到图形库或公式库！"),
                      handleOf(this), true))
        return;
    if (!e->msGBoxXP(QStringLiteral("确实将文档保存到图形或公式库吗？"), 2, true, QString()))
        return;
    QString name;
    for (;;) {
        name = e->InputBoxXP(QStringLiteral("请输入图形或公式名。如果是公式，则最后两个字应含有“公式”字样！"),
                             QStringLiteral("只能添加四个字的文件名！"), QStringLiteral("公式"), true);
        const basPICHB::NameCheck c = basPICHB::CheckCategoryName(name);
        if (c == basPICHB::NameCheck::Ends) {
            if (!name.isEmpty())
                report(QStringLiteral("名称《") + name + QStringLiteral("》不是四个字，文档没有添加。"));
            return;
        }
        if (c == basPICHB::NameCheck::Ask)
            continue;
        e->strSQL(QStringLiteral("select count(*) from 作图表") + whereCategory(name));
        auto rs = e->TkRecord();
        if (!rs) {
            report(QStringLiteral("作图表不能读取：") + e->LastDbError());
            return;
        }
        const bool taken = !rs->EOF() && rs->Fields(0).Value().toLongLong() > 0;
        rs->Close();
        if (!taken)
            break;
        report(QStringLiteral("类别《") + name + QStringLiteral("》已经存在，请换一个名称。"));
    }
    word::Application* app = e->GETWord();
    basCONHB::WordObj = app;
    if (!app) {
        report(QStringLiteral("文字处理程序不能启动。"));
        return;
    }
    if (!PicDocObj.IsNull())
        PicDocObj.Close(word::wdDoNotSaveChanges);
    PicDocObj = word::Document();
    const QString copy = basCONHB::TempDir + QStringLiteral("picTemp") + basCONHB::DocKzm;
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
        report(QStringLiteral("文档《") + path + QStringLiteral("》不能复制到临时文件夹。"));
        SelPic(currentCategory());
        return;
    }
    PicDocObj = app->Documents().Open(copy, false, false, false, false);
    if (PicDocObj.IsNull()) {
        report(QStringLiteral("文档《") + path + QStringLiteral("》不能打开：") + app->LastError());
        SelPic(currentCategory());
        return;
    }
    const QString before = currentCategory();
    if (!SaveLibraryDocument(QString(), name)) {
        if (!before.isEmpty())
            SelPic(before);
        return;
    }
    LoadCategories();
    const int list = basPICHB::IsFormulaCategory(name) ? 1 : 0;
    FCombo1(list)->Text(name);
    Caption((list == 0 ? QStringLiteral("图形- ") : QStringLiteral("公式- ")) + name);
}

void frmPicHB::deleteItem()
{
    ThumbButton* b = optThumb(ThumbIndex);
    if (!b || b->item.kind == basPICHB::ItemKind::None || PicDocObj.IsNull()) {
        report(QStringLiteral("请先点击要删除的图形或公式。"));
        return;
    }
    const QString name = currentCategory();
    if (!box(QStringLiteral("确实要从类别《%1》中删除第%2个吗？").arg(name).arg(ThumbIndex + 1), 2, true))
        return;
    frmMoVeHB::UnloadOverlay();
    bool ok = false;
    const int n = b->item.number;
    switch (b->item.kind) {
    case basPICHB::ItemKind::InlineShape:
        ok = n <= PicDocObj.InlineShapes().Count() && PicDocObj.InlineShapes().Item(n).Delete();
        break;
    case basPICHB::ItemKind::FloatingShape:
        ok = n <= PicDocObj.Shapes().Count() && PicDocObj.Shapes().Item(n).Delete();
        break;
    case basPICHB::ItemKind::Paragraph:
        ok = n <= PicDocObj.Paragraphs().Count() && PicDocObj.Paragraphs().Item(n).Range().Delete();
        break;
    case basPICHB::ItemKind::None:
        break;
    }
    if (!ok) {
        report(QStringLiteral("该项不能删除，资源库没有改变。"));
        SelPic(name);
        return;
    }
    SaveLibraryDocument(whereCategory(name), name);
}

void frmPicHB::exitBoard()
{
    word::Application* app = word::Application::GetObject().get();
    const QString copyName = QStringLiteral("picTemp") + basCONHB::DocKzm;
    const QString workName = basCONHB::WorkDocName + basCONHB::DocKzm;
    if (app) {
        // The board's own hidden copies go without saving.
        for (word::Document d : app->Documents().all())
            if (d.Name() == copyName || d.Name() == QStringLiteral("PicTest.DOC"))
                d.Close(word::wdDoNotSaveChanges);
    }
    PicDocObj = word::Document();
    if (frmEDit->Item(12)->Checked()) {
        if (app) {
            word::Document work = app->Documents().Item(workName);
            if (!work.IsNull()) {
                const bool save = !work.Saved() && box(QStringLiteral("工作文档《") + workName +
                                                           QStringLiteral("》已修改，要保存吗？"),
                                                       2, true);
                if (save && !work.Save())
                    report(QStringLiteral("工作文档不能保存：") + app->LastError());
                else
                    work.Close(word::wdDoNotSaveChanges);
            }
            QStringList others;
            for (word::Document d : app->Documents().all())
                others << d.Name();
            if (!others.isEmpty() && box(QStringLiteral("文字处理程序中还有其他文档：\n") +
                                             others.join('\n') + QStringLiteral("\n要保存修改并关闭它们吗？"),
                                         2, true)) {
                for (word::Document d : app->Documents().all())
                    if (!d.Saved() && d.Path().isEmpty())
                        continue; // a new document without a file stays for the user
                    else
                        d.Close(word::wdSaveChanges);
            }
            if (app->Documents().Count() == 0)
                app->Quit(word::wdDoNotSaveChanges);
        }
        if (PptObj && PptObj->Running()) {
            present::Presentations list = PptObj->Presentations();
            for (int i = list.Count(); i >= 1; --i) {
                present::Presentation p = list.Item(i);
                if (p.FullName() == basCONHB::PresentationPath())
                    p.Close();
            }
            if (PptObj->Presentations().Count() == 0 ||
                box(QStringLiteral("演示程序中还有其他演示文稿，要关闭演示程序吗？（未保存的修改将丢失）"), 2,
                    true))
                PptObj->Quit();
        }
        PptObj.reset();
    } else if (app) {
        basCONHB::WordObj = app;
    }
    Form_Unload();
}

void frmPicHB::insertEquation()
{
    if (targetIsWord()) {
        auto& e = Engine();
        word::Application* app = e ? e->GETWord() : nullptr;
        word::Document doc = app ? app->ActiveDocument() : word::Document();
        if (doc == PicDocObj && app)
            doc = app->Documents().Item(basCONHB::WorkDocName + basCONHB::DocKzm);
        if (doc.IsNull()) {
            report(QStringLiteral("没有打开的WORD文档，无法插入公式。"));
            return;
        }
        doc.Activate();
        const word::Range at = word::Selection(doc.impl()).Range();
        if (doc.InlineShapes()
                .AddOLEObject(QStringLiteral("Equation.3"), {}, false, false, {}, 0, {}, at)
                .IsNull())
            report(QStringLiteral("公式不能插入：") + app->LastError());
        return;
    }
    if (!PptObj || !PptObj->Running()) {
        report(QStringLiteral("演示程序没有运行，无法插入公式。"));
        return;
    }
    present::DocumentWindow w = PptObj->ActiveWindow();
    const present::Slide slide = w.IsNull() ? present::Slide() : w.Selection().SlideRange();
    if (slide.IsNull()) {
        report(QStringLiteral("演示文稿中没有选定的幻灯片，无法插入公式。"));
        return;
    }
    present::Shape s = slide.Shapes().AddOLEObject(120, 110, 480, 40, QStringLiteral("Equation.3"));
    if (s.IsNull() || !s.Select(true) || !s.OLEFormat().Activate())
        report(QStringLiteral("公式不能插入：") + PptObj->LastError());
}
