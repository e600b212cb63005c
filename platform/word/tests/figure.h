#pragma once
// A figure as the drawing tools build one: a text box, an arrow, an oval, an arc and a sine
// curve; gives the shapes' names.
#include "platform/word/shapes.h"
#include "platform/word/word.h"

#include <QStringList>
#include <cmath>
#include <memory>

namespace wordtest {

inline QStringList DrawFigure(word::Document& d)
{
    using namespace word;
    Shapes s = d.Shapes();
    QStringList names;
    Shape box = s.AddTextbox(1, 100, 100, 80, 30);
    box.TextFrame().TextRange().Text(QStringLiteral("图注"));
    names << box.Name();
    Shape arrow = s.AddLine(100, 160, 200, 140);
    arrow.Line().EndArrowheadStyle(msoArrowheadOpen);
    names << arrow.Name();
    names << s.AddShape(msoShapeOval, 130, 150, 20, 20).Name();
    names << s.AddShape(msoShapeArc, 150, 130, 40, 40).Name();
    FreeformBuilder sine = s.BuildFreeform(msoEditingAuto, 100, 200);
    for (int i = 1; i <= 40; ++i)
        sine.AddNodes(msoSegmentCurve, msoEditingAuto, 100 + 3 * i, 200 - 20 * std::sin(i * M_PI / 10));
    names << sine.ConvertToShape().Name();
    return names;
}

// A document of every kind of drawn shape: a text box, a line with arrowheads, an oval, arcs,
// a sine curve, and a group of another figure.
inline word::Document DrawEverything(const std::shared_ptr<word::Application>& app)
{
    using namespace word;
    Document d = app->Documents().Add();
    d.Content().Text("绘图与组合");
    Shapes s = d.Shapes();
    s.AddTextbox(1, 300, 100, 150, 40).TextFrame().TextRange().Text(QStringLiteral("文本框内容"));
    Shape arrow = s.AddLine(300, 200, 450, 200);
    arrow.Line().EndArrowheadStyle(msoArrowheadTriangle);
    arrow.Line().BeginArrowheadStyle(msoArrowheadOpen);
    s.AddShape(msoShapeOval, 300, 250, 40, 40);
    for (int i = 0; i < 3; ++i)
        s.AddShape(msoShapeArc, 380, 300 - 10 * i, 20 * (i + 1), 20 * (i + 1));
    FreeformBuilder sine = s.BuildFreeform(msoEditingAuto, 300, 450);
    for (int i = 1; i <= 60; ++i)
        sine.AddNodes(msoSegmentCurve, msoEditingAuto, 300 + 3 * i, 450 - 30 * std::sin(i * M_PI / 15));
    sine.ConvertToShape().Name(QStringLiteral("正弦"));
    Shape g = s.Range(DrawFigure(d)).Group();
    g.Name(QStringLiteral("组合图"));
    return d;
}

} // namespace wordtest
