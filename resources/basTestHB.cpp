#include "resources/basTestHB.h"

#include "platform/word/application.h"
#include "platform/word/shapes.h"
#include "platform/word/window.h"
#include "resources/basCONHB.h"

#include <QCursor>

namespace basTestHB {

QStringList ShapeNames{QString()};
int16_t ShapeCount = 0;
bool (*DashLastShape)() = nullptr;

namespace {

word::Shapes shapesOf(word::Selection& sel)
{
    auto app = sel.Application();
    return app ? app->ActiveDocument().Shapes() : word::Shapes();
}

} // namespace

void ClearShapeNames()
{
    ShapeCount = 0;
    ShapeNames = QStringList{QString()};
}

void RecordSelectedShape(word::Selection& sel)
{
    while (ShapeNames.size() <= ShapeCount)
        ShapeNames << QString();
    ShapeNames[ShapeCount] = sel.ShapeRange().Name();
    // At the limit every further name overwrites the last element.
    if (ShapeCount < INT16_MAX)
        ++ShapeCount;
    while (ShapeNames.size() <= ShapeCount)
        ShapeNames << QString();
}

void AddTextBox(double fontSize, double left, double top, double width, double height, const QString& text,
                int16_t alignment, word::Selection& sel, int16_t zOrder)
{
    word::Shape box = shapesOf(sel).AddTextbox(1, left, top, width, height);
    if (!box.IsNull())
        box.Select();
    sel.Font().Size(fontSize);
    sel.TypeText(text);
    word::ParagraphFormat pf = sel.ParagraphFormat();
    pf.LineUnitBefore(0);
    pf.LineUnitAfter(0);
    pf.AutoAdjustRightIndent(word::True);
    pf.DisableLineHeightGrid(word::True);
    pf.FarEastLineBreakControl(word::True);
    pf.Alignment(alignment);
    word::ShapeRange r = sel.ShapeRange();
    r.Line().Visible(word::False);
    r.ZOrder(zOrder);
    RecordSelectedShape(sel);
}

void AddLineShape(double x1, double y1, double x2, double y2, int16_t heavy, word::Selection& sel)
{
    word::Shape line = shapesOf(sel).AddLine(x1, y1, x2, y2);
    if (!line.IsNull())
        line.Select();
    if (heavy != 0)
        sel.ShapeRange().Line().Weight(1.2);
    RecordSelectedShape(sel);
}

void AddArrowLine(double x1, double y1, double x2, double y2, int16_t headAtEnd, word::Selection& sel)
{
    // Drawn with the y values exchanged and flipped back, as Word itself draws such lines.
    word::Shape line = shapesOf(sel).AddLine(x1, y2, x2, y1);
    if (!line.IsNull())
        line.Select();
    word::ShapeRange r = sel.ShapeRange();
    r.Flip(1);
    word::LineFormat f = r.Line();
    f.Weight(0.75);
    if (headAtEnd != 0) {
        f.EndArrowheadLength(1);
        f.EndArrowheadWidth(1);
        f.EndArrowheadStyle(3);
    } else {
        f.BeginArrowheadLength(1);
        f.BeginArrowheadWidth(1);
        f.BeginArrowheadStyle(3);
    }
    RecordSelectedShape(sel);
}

bool GroupAtCursor(word::Selection& sel, int16_t shiftLast, QString* error)
{
    return GroupAtCursor(sel, shiftLast, QCursor::pos(), error);
}

bool GroupAtCursor(word::Selection& sel, int16_t shiftLast, QPoint cursor, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    word::ShapeRange last = sel.ShapeRange();
    if (last.Count() == 0)
        return fail(QStringLiteral("没有选中要组合的图形。"));
    if (shiftLast != 0) {
        if (DashLastShape && DashLastShape())
            last.Line().DashStyle(4);
        if (!last.Left(last.Left() + 152))
            return fail(QStringLiteral("图形无法移动。"));
    }
    while (ShapeNames.size() <= ShapeCount)
        ShapeNames << QString();
    ShapeNames[ShapeCount] = last.Name();
    auto app = sel.Application();
    if (!app)
        return fail(QStringLiteral("文字处理程序没有运行。"));
    word::Document doc = app->ActiveDocument();
    word::Shapes shapes = doc.Shapes();
    // A name recorded twice stands once in the range.
    QStringList names;
    for (const QString& n : ShapeNames)
        if (!n.isEmpty() && !names.contains(n))
            names << n;
    word::Shape group;
    if (names.size() >= 2) {
        word::ShapeRange all = shapes.Range(names);
        if (all.Count() == 0)
            return fail(app->LastError());
        group = all.Group();
        if (group.IsNull())
            return fail(app->LastError());
    } else {
        // A figure of one shape is that shape.
        group = shapes.Item(names.value(0));
        if (group.IsNull())
            return fail(app->LastError());
    }
    group.Select();
    if (!basCONHB::WordObj)
        basCONHB::WordObj = app.get();
    word::Window win = basCONHB::WordObj->ActiveDocument().ActiveWindow();
    int l = 0, t = 0, wpx = 0, hpx = 0;
    if (!win.GetPoint(l, t, wpx, hpx, group))
        return fail(basCONHB::WordObj->LastError());
    // GetPoint measures the group where it is now; the cursor's offset from there moves it.
    const double left = word::Application::PixelsToPoints(double(cursor.x() - l)) - group.Width() / 2;
    const double top = word::Application::PixelsToPoints(double(cursor.y() - t)) - group.Height() / 2;
    if (!group.Left(group.Left() + left) || !group.Top(group.Top() + top))
        return fail(QStringLiteral("图形无法移到鼠标所在处。"));
    // Wrapped last: measured while it still stands in front of the text, the group is where its
    // position says, whatever the text does round it afterwards.
    word::WrapFormat w = group.WrapFormat();
    w.AllowOverlap(word::True);
    w.Side(0);
    w.DistanceTop(word::Application::CentimetersToPoints(0));
    w.DistanceBottom(word::Application::CentimetersToPoints(0));
    w.DistanceLeft(word::Application::CentimetersToPoints(0.32));
    w.DistanceRight(word::Application::CentimetersToPoints(0.32));
    w.Type(0);
    return true;
}

} // namespace basTestHB
