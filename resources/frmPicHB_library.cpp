// The drawing board's library: the category lists, one category's document turned into the
// strip of thumbnails, and the strip's layout.
#include "engine/Engine.h"
#include "platform/ado/sql.h"
#include "platform/word/picture.h"
#include "resources/basCONHB.h"
#include "resources/frmPicHB.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <cmath>

using namespace picboard;

namespace {

const QString kPicTest = QStringLiteral("PicTest.DOC");
const QString kDropTip = QStringLiteral("从WORD当中拖放图形或公式到最右侧后再移动到该按钮释放即可");

QString workingCopyName()
{
    return QStringLiteral("picTemp") + basCONHB::DocKzm;
}

void closeByName(word::Application* app, const QStringList& names)
{
    for (word::Document d : app->Documents().all())
        if (names.contains(d.Name()))
            d.Close(word::wdDoNotSaveChanges);
}

// Spaces only: the paragraph mark counts.
QString SpacesTrimmed(const QString& t)
{
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == ' ')
        ++a;
    while (b > a && t[b - 1] == ' ')
        --b;
    return t.mid(a, b - a);
}

class OverrideCursor
{
public:
    OverrideCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString frmPicHB::currentCategory() const
{
    return Caption().mid(4);
}

bool frmPicHB::formulaMode() const
{
    return Caption().startsWith(QStringLiteral("公式")) && targetIsWord();
}

bool frmPicHB::targetIsWord() const
{
    return frmEDit->Item(7)->Checked();
}

void frmPicHB::SBCo(bool SBColo, int maxINt)
{
    upProBar1->Max(maxINt);
    upProBar1->Visible(!SBColo);
    if (!SBColo)
        upProBar1->raise();
}

bool frmPicHB::categoryNames(QStringList* names, QString* error)
{
    auto& e = Engine();
    if (!e) {
        *error = QStringLiteral("没有打开的资源库");
        return false;
    }
    e->strSQL(QStringLiteral("select 类别 from 作图表"));
    auto rs = e->TkRecord();
    if (!rs) {
        *error = QStringLiteral("作图表不能读取：") + e->LastDbError();
        return false;
    }
    for (; !rs->EOF(); rs->MoveNext())
        *names << rs->Fields(0).Value().toString();
    rs->Close();
    return true;
}

void frmPicHB::LoadCategories()
{
    QStringList names;
    QString why;
    if (!categoryNames(&names, &why)) {
        report(why);
        return;
    }
    FCombo1(0)->Clear();
    FCombo1(1)->Clear();
    for (const QString& n : names)
        FCombo1(basPICHB::IsFormulaCategory(n) ? 1 : 0)->AddItem(n);
    if (FCombo1(0)->ListCount() > 0)
        FCombo1(0)->ListIndex(0);
    if (FCombo1(1)->ListCount() == 0) {
        FCombo1(1)->hide();
        FCombo1(0)->resize(width() - 20, FCombo1(0)->height());
    } else {
        FCombo1(1)->show();
        FCombo1(0)->resize(FCombo1(1)->x() - FCombo1(0)->x(), FCombo1(0)->height());
        FCombo1(1)->ListIndex(0);
    }
}

void frmPicHB::FCombo1_Click(int Index)
{
    const QString name = FCombo1(Index == 0 ? 0 : 1)->Text();
    if (name.isEmpty())
        return;
    Caption((Index == 0 ? QStringLiteral("图形- ") : QStringLiteral("公式- ")) + name);
    SelPic(name);
}

void frmPicHB::clearThumbs()
{
    for (int i : optThumb.Indexes())
        if (i > 0) {
            if (FocusCtl == optThumb(i))
                FocusCtl = nullptr;
            optThumb.Unload(i);
        }
    ThumbButton* b = optThumb(0);
    b->dropTarget = false;
    b->setAcceptDrops(false);
    b->item = {};
}

ThumbButton* frmPicHB::newThumb(int index)
{
    ThumbButton* b = index == 0 ? optThumb(0) : optThumb.Load(index);
    if (!b)
        return nullptr;
    b->Caption(QString());
    b->Tag(QString());
    b->setToolTip(QString());
    b->item = {};
    b->dropTarget = false;
    b->setAcceptDrops(false);
    b->show();
    upProBar1->Value(index);
    return b;
}

void frmPicHB::addDropButton()
{
    const int m = optThumb.UBound() + 1;
    ThumbButton* b = optThumb.Load(m);
    if (!b)
        return;
    b->Caption(QStringLiteral("拖放添加"));
    b->setToolTip(kDropTip);
    b->Tag(QString());
    b->item = {};
    b->dropTarget = true;
    b->setAcceptDrops(true);
    b->Picture(imImageList->ListImages().Item(7) ? imImageList->ListImages().Item(7)->Picture() : QImage());
    b->show();
}

void frmPicHB::SelPic(const QString& PicStr)
{
    auto& e = Engine();
    if (!e)
        return;
    word::Application* app = e->GETWord();
    basCONHB::WordObj = app;
    if (!app) {
        report(QStringLiteral("文字处理程序不能启动，无法显示类别《") + PicStr + QStringLiteral("》。"));
        return;
    }
    frmEDit->Item(10)->Enabled(true);
    closeByName(app, {kPicTest, workingCopyName()});
    PicDocObj = word::Document();
    const QString picTest = basCONHB::TempDir + kPicTest;
    QFile::remove(picTest);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    e->strSQL(QStringLiteral("select * from 作图表 where 类别 =") + sql::text(PicStr));
    QString problem;
    if (auto rs = e->TkRecord()) {
        if (!rs->EOF()) {
            ado::Field f = rs->Fields(QStringLiteral("内容"));
            e->ReadWriteStream(picTest, f, true);
        }
        rs->Close();
    }
    if (!QFile::exists(picTest))
        problem = QStringLiteral("类别《") + PicStr + QStringLiteral("》在资源库中没有内容。");
    OverrideCursor wait;
    clearThumbs();
    const bool geography = e->FileMdb() == QStringLiteral("地理资源");
    app->ScreenUpdating(false);
    if (geography && problem.isEmpty()) {
        PicDocObj = app->Documents().Open(picTest, false, false, false, false);
    } else if (!geography) {
        // A hidden working copy holds the category's items, whatever their fonts were.
        PicDocObj = app->Documents().Add(QString(), false, 0, false);
        if (!PicDocObj.IsNull() && !PicDocObj.SaveAs(basCONHB::TempDir + workingCopyName()))
            problem = QStringLiteral("工作副本不能保存：") + app->LastError();
        if (!PicDocObj.IsNull() && problem.isEmpty()) {
            word::Selection sel(PicDocObj.impl());
            sel.WholeStory();
            sel.Delete();
            if (!sel.InsertFile(picTest))
                problem = QStringLiteral("类别《") + PicStr + QStringLiteral("》的文档不能读取：") +
                          app->LastError();
            // The copy ends where the category's document ends: without this, every save
            // and reload would add an empty paragraph and change how the items are walked.
            const word::Paragraphs ps = PicDocObj.Paragraphs();
            const int n = ps.Count();
            if (n > 1 && ps.Item(n).Range().Text() == QStringLiteral("\r")) {
                const int at = ps.Item(n).Range().Start();
                PicDocObj.Range(at - 1, at).Delete();
            }
            sel.WholeStory();
            sel.Font().Size(12);
            sel.HomeKey(word::wdStory);
        }
    }
    if (PicDocObj.IsNull() && problem.isEmpty())
        problem = QStringLiteral("类别《") + PicStr + QStringLiteral("》的文档不能打开：") + app->LastError();
    const int W = ThumbAreaWidth;
    const int paragraphs = PicDocObj.IsNull() ? 0 : PicDocObj.Paragraphs().Count();
    const int cols = paragraphs < 4 ? 2 : 1;
    ThumbButton* b0 = optThumb(0);
    b0->resize(W / cols, W * cols / 4);
    b0->Caption(QString());
    const QSize thumb(std::max(1, b0->width() - 10), std::max(1, b0->height() - 10));
    int k = 0;
    if (!PicDocObj.IsNull()) {
        word::InlineShapes inl = PicDocObj.InlineShapes();
        word::Shapes shapes = PicDocObj.Shapes();
        SBCo(false, inl.Count() + shapes.Count() + paragraphs);
        // A short document without shapes holds formulas: one or two of them are still shown.
        if (paragraphs <= 2 && inl.Count() + shapes.Count() > 0) {
            for (int j = 1; j <= inl.Count(); ++j) {
                ThumbButton* b = newThumb(k);
                if (!b)
                    break;
                const QImage pic = word::PictureOf(inl.Item(j));
                b->Picture(basPICHB::DrawThumbnail(pic, thumb, 1, pic.width(), pic.height()));
                b->Tag(QStringLiteral("G"));
                b->item = {basPICHB::ItemKind::InlineShape, j};
                ++k;
            }
            for (int j = 1; j <= shapes.Count(); ++j) {
                ThumbButton* b = newThumb(k);
                if (!b)
                    break;
                const QImage pic = word::PictureOf(shapes.Item(j));
                b->Picture(basPICHB::DrawThumbnail(pic, thumb, 1, pic.width(), pic.height()));
                b->item = {basPICHB::ItemKind::FloatingShape, j};
                ++k;
            }
        } else {
            for (int j = 1; j <= paragraphs; ++j) {
                const word::Range r = PicDocObj.Paragraphs().Item(j).Range();
                if (SpacesTrimmed(r.Text()).size() <= 3)
                    continue;
                ThumbButton* b = newThumb(k);
                if (!b)
                    break;
                const QImage pic = word::PictureOf(r);
                b->Picture(basPICHB::FitThumbnail(pic, thumb));
                b->Tag(QStringLiteral("D"));
                b->item = {basPICHB::ItemKind::Paragraph, j};
                ++k;
            }
        }
    }
    if (k == 0) {
        // An empty category: button 0 says so rather than showing the last category's item.
        b0->Picture(QImage());
        b0->Caption(QStringLiteral("（无内容）"));
        b0->Tag(QString());
        b0->item = {};
        b0->show();
    }
    addDropButton();
    ArrangeThumbnails(cols);
    app->ScreenUpdating(true);
    SBCo(true, 100);
    if (!problem.isEmpty())
        report(problem);
}

void frmPicHB::ArrangeThumbnails(int cols)
{
    cols_ = cols;
    ThumbButton* b0 = optThumb(0);
    const int w = b0->width(), h = b0->height();
    vsbSlide->setGeometry(ThumbAreaWidth, 0, vsbSlide->width(), picFrame->height());
    const QList<int> indexes = optThumb.Indexes();
    const basPICHB::StripLayout l =
        basPICHB::ArrangeLayout(int(indexes.size()), cols, w, h, picFrame->height());
    for (int i = 0; i < indexes.size(); ++i)
        if (ThumbButton* b = optThumb(indexes[i]))
            b->setGeometry(l.buttons[i]);
    picSlide->setGeometry(0, 0, l.slide.width(), l.slide.height());
    vsbSlide->setValue(0);
    vsbSlide->setMaximum(l.scrollMax);
    vsbSlide->setEnabled(l.scrollEnabled);
    if (l.scrollEnabled) {
        vsbSlide->setSingleStep(l.smallChange);
        vsbSlide->setPageStep(l.largeChange);
    }
}
