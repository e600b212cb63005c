// The thumbnails' actions: a press inserts (a formula at once, anything else through the
// overlay), the tooltip and the focus, a drop from the word processor adds an item, and the
// category document is stored back into the library.
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/forms/clipboard.h"
#include "platform/present/model.h"
#include "platform/present/present.h"
#include "platform/word/picture.h"
#include "resources/basCONHB.h"
#include "resources/frmMoVeHB.h"
#include "resources/frmPicHB.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <cmath>

using namespace picboard;

namespace {

QString whereCategory(const QString& name)
{
    return QStringLiteral(" where 类别 =") + sql::text(name);
}

word::Application* wordApp()
{
    auto& e = Engine();
    word::Application* app = e ? e->GETWord() : nullptr;
    basCONHB::WordObj = app;
    return app;
}

// The working document, activated; made again when the teacher has closed it. Null (with the
// reason) when even that fails.
word::Document workingDocument(word::Application* app, QString* error)
{
    const QString name = basCONHB::WorkDocName + basCONHB::DocKzm;
    if (!app) {
        *error = QStringLiteral("文字处理程序不能启动，无法插入。");
        return {};
    }
    word::Document d = app->Documents().Item(name);
    if (!d.IsNull() && d.Activate())
        return d;
    const QString path = basCONHB::TempDir + name;
    d = app->Documents().Add();
    app->Visible(true);
    if (d.IsNull() || !d.SaveAs(path) || !d.Activate()) {
        *error = QStringLiteral("工作文档《") + path + QStringLiteral("》已关闭，也不能重新建立：") +
                 app->LastError();
        return {};
    }
    return d;
}

// The range in PicDocObj that item `it` covers; null when it is gone.
word::Range itemRange(const basPICHB::Item& it)
{
    if (PicDocObj.IsNull())
        return {};
    switch (it.kind) {
    case basPICHB::ItemKind::InlineShape:
        if (it.number <= PicDocObj.InlineShapes().Count())
            return PicDocObj.InlineShapes().Item(it.number).Range();
        break;
    case basPICHB::ItemKind::FloatingShape:
        if (it.number <= PicDocObj.Shapes().Count())
            return PicDocObj.Shapes().Item(it.number).Anchor();
        break;
    case basPICHB::ItemKind::Paragraph:
        if (it.number <= PicDocObj.Paragraphs().Count())
            return PicDocObj.Paragraphs().Item(it.number).Range();
        break;
    case basPICHB::ItemKind::None:
        break;
    }
    return {};
}

QImage itemPicture(const basPICHB::Item& it)
{
    if (PicDocObj.IsNull())
        return {};
    switch (it.kind) {
    case basPICHB::ItemKind::InlineShape:
        return word::PictureOf(PicDocObj.InlineShapes().Item(it.number));
    case basPICHB::ItemKind::FloatingShape:
        return word::PictureOf(PicDocObj.Shapes().Item(it.number));
    case basPICHB::ItemKind::Paragraph:
        return word::PictureOf(PicDocObj.Paragraphs().Item(it.number).Range());
    case basPICHB::ItemKind::None:
        break;
    }
    return {};
}

// The presentation window that takes an item; null (with the reason) when there is none.
present::DocumentWindow slideWindow(QString* error)
{
    if (!PptObj || !PptObj->Running()) {
        *error = QStringLiteral("演示程序没有运行，请先在“管理”中选择插入PPT。");
        return {};
    }
    present::DocumentWindow win = PptObj->ActiveWindow();
    if (win.IsNull())
        *error = QStringLiteral("演示程序没有打开的演示文稿。");
    return win;
}

bool pasteOnSlide(const QImage& picture, QString* error)
{
    present::DocumentWindow win = slideWindow(error);
    if (win.IsNull())
        return false;
    basPICHB::KeepClipboard keep;
    forms::Clipboard::SetData(picture);
    win.Activate();
    if (!win.View().Paste()) {
        *error = QStringLiteral("不能粘贴到幻灯片：") + PptObj->LastError();
        return false;
    }
    return true;
}

// A formula comes onto the slide as its pieces (text, equations, pictures), laid out side by
// side from the first one and grouped, so that it moves as one.
bool pasteFormulaOnSlide(word::Range src, QString* error)
{
    if (src.IsNull()) {
        *error = QStringLiteral("该项在类别文档中已不存在。");
        return false;
    }
    present::DocumentWindow win = slideWindow(error);
    if (win.IsNull())
        return false;
    win.Activate();
    present::Slide slide = win.Selection().SlideRange();
    if (slide.IsNull()) {
        *error = QStringLiteral("演示文稿中没有选中的幻灯片。");
        return false;
    }
    present::Shapes shapes = slide.Shapes();
    const int n = shapes.Count();
    {
        basPICHB::KeepClipboard keep;
        if (!src.Copy()) {
            *error = QStringLiteral("公式不能从类别文档复制：") + basCONHB::WordObj->LastError();
            return false;
        }
        const bool pasted = win.Presentation().Name().right(4).toUpper() == QStringLiteral("PPTX")
                                ? win.View().Paste()
                                : !shapes.Paste().IsNull();
        if (!pasted) {
            *error = QStringLiteral("不能粘贴到幻灯片：") + PptObj->LastError();
            return false;
        }
    }
    QStringList names;
    double nextLeft = 0;
    int empty = 0;
    for (int i = n + 1; i <= shapes.Count(); ++i) {
        present::Shape s = shapes.Item(i);
        s.Select(true);
        if (s.Type() == present::msoAutoShape)
            win.Selection().TextRange().Font().Size(12);
        if (s.HasTextFrame() && s.TextFrame().TextRange().Text().isEmpty()) {
            empty = i;
            continue;
        }
        if (!names.isEmpty()) {
            s.Left(nextLeft);
            s.Top(shapes.Item(i - 1).Top());
        }
        nextLeft = std::nearbyint(s.Left() + s.Width());
        names << s.Name();
    }
    if (empty)
        shapes.Item(empty).Delete();
    if (names.size() > 1) {
        present::Shape group = shapes.Range(names).Group();
        if (group.IsNull()) {
            *error = QStringLiteral("公式的各部分不能组合：") + PptObj->LastError();
            return false;
        }
        group.Select(true);
    }
    return true;
}

} // namespace

bool frmPicHB::InsertPicture(const QImage& picture, QString* error)
{
    if (picture.isNull()) {
        *error = QStringLiteral("没有可以插入的图片。");
        return false;
    }
    if (!targetIsWord())
        return pasteOnSlide(picture, error);
    word::Application* app = wordApp();
    word::Document doc = workingDocument(app, error);
    if (doc.IsNull())
        return false;
    basPICHB::KeepClipboard keep;
    forms::Clipboard::SetData(picture);
    if (!word::Selection(doc.impl()).Paste()) {
        *error = QStringLiteral("不能插入到工作文档：") + app->LastError();
        return false;
    }
    return true;
}

bool frmPicHB::InsertItem(int Index, QString* error)
{
    ThumbButton* b = optThumb(Index);
    if (!b) {
        *error = QStringLiteral("该项已不存在。");
        return false;
    }
    if (!b->Caption().isEmpty() && !b->dropTarget && b->item.kind == basPICHB::ItemKind::None) {
        // A folder picture.
        const QString file = PicPath + b->Caption();
        QImage img(file);
        if (img.isNull()) {
            *error = QStringLiteral("图片文件《") + file + QStringLiteral("》不能读取。");
            return false;
        }
        return InsertPicture(img, error);
    }
    if (b->item.kind == basPICHB::ItemKind::None) {
        *error = b->dropTarget
                     ? QStringLiteral("请把文字处理程序中的图形或公式拖放到这个按钮上，以添加到当前类别。")
                     : QStringLiteral("该按钮没有对应的图形或公式。");
        return false;
    }
    if (!targetIsWord())
        return Caption().startsWith(QStringLiteral("公式")) ? pasteFormulaOnSlide(itemRange(b->item), error)
                                                            : pasteOnSlide(itemPicture(b->item), error);
    word::Application* app = wordApp();
    word::Range src = itemRange(b->item);
    if (src.IsNull()) {
        *error = QStringLiteral("该项在类别文档中已不存在。");
        return false;
    }
    word::Document doc = workingDocument(app, error);
    if (doc.IsNull())
        return false;
    const int shapesBefore = doc.Shapes().Count();
    basPICHB::KeepClipboard keep;
    if (!src.Copy() || !word::Selection(doc.impl()).Paste()) {
        *error = QStringLiteral("不能插入到工作文档：") + app->LastError();
        return false;
    }
    // Floating shapes of older libraries were stored hidden.
    for (int i = shapesBefore + 1; i <= doc.Shapes().Count(); ++i)
        doc.Shapes().Item(i).Visible(word::True);
    return true;
}

void frmPicHB::optThumb_MouseDown(int Index)
{
    frmMoVeHB::UnloadOverlay();
    ThumbIndex = static_cast<int16_t>(Index);
    ThumbButton* b = optThumb(Index);
    if (!b)
        return;
    if (formulaMode() && !b->dropTarget) {
        QString why;
        if (!InsertItem(Index, &why))
            report(why);
        return;
    }
    if (formulaMode())
        return;
    setCursor(Qt::DragCopyCursor);
    DragFlag = -1;
    frmMoVeHB::Show(this);
}

void frmPicHB::optThumb_ReleasedOutside(QPoint screen)
{
    frmMoVeHB* o = frmMoVeHB::loaded();
    if (!o || DragFlag != -1)
        return;
    if (frameGeometry().contains(screen)) {
        setCursor(Qt::ArrowCursor);
        frmMoVeHB::UnloadOverlay();
        return;
    }
    o->Drop(screen);
}

void frmPicHB::optThumb_MouseMove(int Index)
{
    const int n = optThumb.Count();
    ThumbButton* b = optThumb(Index);
    if (b && !b->dropTarget && Index < n - 1)
        b->setToolTip(QStringLiteral("共有%1个，这是第%2个！").arg(n - 1).arg(Index + 1));
}

void frmPicHB::optThumb_GotFocus(int Index)
{
    FocusCtl = optThumb(Index);
}

void frmPicHB::optThumb_LostFocus(int Index)
{
    if (FocusCtl == optThumb(Index))
        FocusCtl = nullptr;
}

void frmPicHB::optThumb_OLEDragDrop(int)
{
    word::Application* app = word::Application::GetObject().get();
    if (!app) {
        report(QStringLiteral("文字处理程序没有运行，拖放的内容无法保存。"));
        return;
    }
    word::Document from = app->ActiveDocument();
    if (from == PicDocObj)
        from = app->Documents().Item(basCONHB::WorkDocName + basCONHB::DocKzm);
    word::Selection sel(from.impl());
    const int type = from.IsNull() ? 0 : sel.Type();
    if (type == word::wdSelectionInlineShape || type == word::wdSelectionShape) {
        if (!box(type == word::wdSelectionInlineShape
                     ? QStringLiteral("确实要将拖放的公式保存到公式库当中吗？")
                     : QStringLiteral("确实要将拖放的图形保存到图形库当中吗？"),
                 2, true))
            return;
        const QString name = currentCategory();
        if (PicDocObj.IsNull() || name.isEmpty()) {
            report(QStringLiteral("没有打开的类别，拖放的内容无法保存。"));
            return;
        }
        const int shapesBefore = PicDocObj.Shapes().Count();
        bool ok = false;
        {
            basPICHB::KeepClipboard keep;
            ok = sel.Copy() && PicDocObj.Range(0, 0).Paste();
        }
        if (!ok) {
            report(QStringLiteral("拖放的内容不能复制到类别文档：") + app->LastError());
            return;
        }
        if (type == word::wdSelectionShape && PicDocObj.Shapes().Count() > shapesBefore) {
            word::Shape s = PicDocObj.Shapes().Item(PicDocObj.Shapes().Count());
            s.Left(0);
            s.Top(0);
        }
        if (!SaveLibraryDocument(whereCategory(name), name))
            return;
    }
    vsbSlide->setValue(vsbSlide->maximum());
}

bool frmPicHB::SaveLibraryDocument(const QString& PicSql, const QString& strLB)
{
    auto& e = Engine();
    auto fail = [this](const QString& why) {
        report(QStringLiteral("图形或公式没有保存到资源库：") + why);
        return false;
    };
    if (!e)
        return fail(QStringLiteral("没有打开的资源库。"));
    if (PicDocObj.IsNull() || !PicDocObj.Activate())
        return fail(QStringLiteral("类别文档没有打开。"));
    word::Application* app = wordApp();
    // The row to overwrite must be there, and a new row's name must be new.
    e->strSQL(QStringLiteral("select count(*) from 作图表") +
              (PicSql.isEmpty() ? whereCategory(strLB) : PicSql));
    auto rs = e->TkRecord();
    if (!rs)
        return fail(QStringLiteral("作图表不能读取：") + e->LastDbError());
    const qint64 rows = rs->EOF() ? 0 : rs->Fields(0).Value().toLongLong();
    rs->Close();
    if (PicSql.isEmpty() && rows > 0)
        return fail(QStringLiteral("类别《") + strLB + QStringLiteral("》已经存在。"));
    if (!PicSql.isEmpty() && rows == 0)
        return fail(QStringLiteral("类别《") + strLB + QStringLiteral("》在资源库中不存在。"));
    if (!basPICHB::IsFormulaCategory(strLB) && PicSql.isEmpty()) {
        // Pictures of a new graphics document float, each at the start of its paragraph.
        // They stay visible where they are: the thumbnails are made from each shape itself.
        for (int i = PicDocObj.InlineShapes().Count(); i >= 1; --i) {
            word::InlineShape s = PicDocObj.InlineShapes().Item(i);
            const int t = s.Type();
            if (t != 3 && t != 7 && t != 10 && t != 12 && t != 13)
                continue;
            if (s.ConvertToShape().IsNull())
                return fail(QStringLiteral("图片不能转为浮动图形：") + app->LastError());
            word::Shape first = PicDocObj.Shapes().Item(1);
            if (!first.Top(0) ||
                !first.RelativeHorizontalPosition(word::wdRelativeHorizontalPositionColumn) ||
                !first.Left(0) || !first.RelativeVerticalPosition(word::wdRelativeVerticalPositionParagraph))
                return fail(QStringLiteral("浮动图形不能放置：") + app->LastError());
        }
    }
    const QString file = basCONHB::TempDir + QStringLiteral("PicTest.DOC");
    // No earlier file may be stored in place of this one.
    if (QFile::exists(file) && !QFile::remove(file))
        return fail(QStringLiteral("临时文件《") + file + QStringLiteral("》不能删除。"));
    if (!PicDocObj.SaveAs(file) || !QFileInfo(file).isFile())
        return fail(QStringLiteral("类别文档不能保存：") + app->LastError());
    PicDocObj.Close(word::wdDoNotSaveChanges);
    PicDocObj = word::Document();
    QFile f(file);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    e->SavePic(PicSql, file, strLB);
    e->strSQL(QStringLiteral("select 内容 from 作图表") + whereCategory(strLB));
    bool stored = false;
    if (auto check = e->TkRecord()) {
        stored = !check->EOF() && check->Fields(0).Value().toByteArray() == bytes;
        check->Close();
    }
    if (!stored) {
        SelPic(strLB);
        return fail(QStringLiteral("资源库没有接受类别《") + strLB + QStringLiteral("》的文档。") +
                    e->LastDbError());
    }
    SelPic(strLB);
    return true;
}
