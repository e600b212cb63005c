// The figures' geometry, the field codes and the palette's layout, apart from Word.
#include "resources/basMDBHB.h"
#include "resources/figuresHB.h"
#include "resources/frmFuHaoHB.h"

#include <gtest/gtest.h>

using figuresHB::Step;

namespace {

std::vector<Step> only(const figuresHB::Figure& f, Step::Kind k, int flag = -1)
{
    std::vector<Step> out;
    for (const Step& s : f)
        if (s.kind == k && (flag < 0 || s.flag == flag))
            out.push_back(s);
    return out;
}

} // namespace

TEST(Figures, GridOfFourUnitsHasItsLinesLabelsAndAxesWhereTheyBelong)
{
    const figuresHB::Figure f = figuresHB::Grid({});
    const auto lines = only(f, Step::Line);
    ASSERT_EQ(lines.size(), 40u);
    std::vector<double> heavyY, heavyX;
    for (size_t k = 0; k < lines.size(); k += 2) {
        const int i = int(k / 2) + 1;
        EXPECT_EQ(lines[k].y1, 200 - 5 * i);
        EXPECT_EQ(lines[k].x2, 252);
        EXPECT_EQ(lines[k + 1].x1, 152 + 5 * i);
        EXPECT_EQ(lines[k + 1].y2, 100);
        if (lines[k].flag)
            heavyY.push_back(lines[k].y1);
        if (lines[k + 1].flag)
            heavyX.push_back(lines[k + 1].x1);
    }
    EXPECT_EQ(heavyY, (std::vector<double>{175, 150, 125, 100}));
    EXPECT_EQ(heavyX, (std::vector<double>{177, 202, 227, 252}));
    struct Label
    {
        QString text;
        double left, top;
    };
    const std::vector<Label> labels = {{"0", 129, 198},   {"1.0", 125, 165}, {"U/V", 152, 65},
                                       {"I/A", 252, 180}, {"0.1", 157, 198}, {"2.0", 125, 140},
                                       {"0.2", 182, 198}, {"3.0", 125, 115}, {"0.3", 207, 198},
                                       {"4.0", 125, 90},  {"0.4", 232, 198}};
    const auto texts = only(f, Step::Text);
    ASSERT_EQ(texts.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(texts[i].text, labels[i].text) << i;
        EXPECT_EQ(texts[i].x1, labels[i].left) << i;
        EXPECT_EQ(texts[i].y1, labels[i].top) << i;
    }
    const auto arrows = only(f, Step::Arrow);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0], figuresHB::MakeStep(Step::Arrow, 152, 230, 152, 75, 1));
    EXPECT_EQ(arrows[1], figuresHB::MakeStep(Step::Arrow, 136, 200, 277, 200, 1));

    // Texts that are no numbers count as 0; no labels leaves the lines alone.
    figuresHB::GridInput in;
    in.units = "五";
    in.yUnit = "abc";
    const auto empty = figuresHB::Grid(in);
    EXPECT_TRUE(only(empty, Step::Line).empty());
    in.units = "6格";
    in.noLabels = true;
    EXPECT_EQ(only(figuresHB::Grid(in), Step::Line).size(), 60u);
    EXPECT_TRUE(only(figuresHB::Grid(in), Step::Text).empty());
    EXPECT_EQ(figuresHB::OneDecimal(3 * figuresHB::Val("abc")), "0.0");
    EXPECT_EQ(figuresHB::OneDecimal(3 * figuresHB::Val("0.1")), "0.3");
}

TEST(Figures, SineCurveNodesFollowStartAndSpan)
{
    struct Case
    {
        int start, span;
        size_t nodes;
        double lastX;
    } cases[] = {{0, 540, 55, 144}, {90, 275, 28, 72}, {0, 275, 28, 72}, {180, 720, 73, 192}};
    for (const Case& c : cases) {
        figuresHB::SineInput in;
        in.start = c.start;
        in.span = c.span;
        const auto curve = only(figuresHB::Sine(in), Step::Curve);
        ASSERT_EQ(curve.size(), 1u);
        const auto& n = curve[0].nodes;
        ASSERT_EQ(n.size(), c.nodes) << c.start << "/" << c.span;
        EXPECT_DOUBLE_EQ(n.front().x(), 0);
        EXPECT_DOUBLE_EQ(n.front().y(), 200 - 48 * std::sin(c.start * 3.1415 / 180));
        EXPECT_NEAR(n.back().x(), c.lastX, 1e-9);
        EXPECT_DOUBLE_EQ(n[1].y(), 200 - 48 * std::sin((10 + c.start) * 3.1415 / 180));
    }
    figuresHB::SineInput in;
    const auto f = figuresHB::Sine(in);
    EXPECT_EQ(f.back().kind, Step::Curve) << "the curve comes last, for the grouping to shift it";
    const auto texts = only(f, Step::Text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, " 5");
    EXPECT_EQ(texts[0].y1, 142);
    EXPECT_EQ(texts[2].text, "-5");
    EXPECT_EQ(texts[2].y1, 238);
    EXPECT_EQ(only(f, Step::Arrow).size(), 2u);
    EXPECT_EQ(only(f, Step::Line).size(), 10u);
    in.noAxes = true;
    EXPECT_EQ(figuresHB::Sine(in).size(), 1u);
}

TEST(Figures, MarkLineLengthAndKinds)
{
    // 10.5 pt, "点燃" (2) against "催化剂" (3): (3 + 0.5) × 10.5 = 36.75, rounded 37.
    EXPECT_EQ(figuresHB::MarkLength("点燃", "催化剂", 10.5), 37);
    // A tie takes the lower text; halves round to even.
    EXPECT_EQ(figuresHB::MarkLength("ab", "cd", 9), 22); // 22.5 -> 22
    const auto two = figuresHB::Mark(0, "", "", 10);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], figuresHB::MakeStep(Step::Line, 108, 83, 113, 83, 0));
    const auto rev = figuresHB::Mark(3, "高温", "", 10);
    ASSERT_EQ(rev.size(), 4u);
    EXPECT_EQ(rev[0].flag, 1);
    EXPECT_EQ(rev[1].flag, 0) << "the lower arrow points back";
    EXPECT_EQ(rev[2].kind, Step::Rect);
    EXPECT_EQ(rev[3].text, "高温");
    EXPECT_EQ(rev[3].y1, 62);
    EXPECT_EQ(rev[3].align, 1);
    EXPECT_EQ(figuresHB::Mark(-1, "", "x", 10).size(), 1u) << "no option: only the text";
}

TEST(Figures, ElectronShellsAndFieldCodes)
{
    const auto f = figuresHB::Shells("26", "2,8,18,8");
    const auto arcs = only(f, Step::Arc);
    ASSERT_EQ(arcs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arcs[i].y1, 150 - 10 * i);
        EXPECT_EQ(arcs[i].x2, 20 * (i + 1));
        EXPECT_EQ(arcs[i].y2, 20 * (i + 1));
    }
    const QString label =
        QString("2") + QChar(0) + QChar(0) + "8" + QChar(0) + "18" + QChar(0) + QChar(0) + "8";
    EXPECT_EQ(figuresHB::ShellLabel({"2", "8", "18", "8"}), label);
    EXPECT_EQ(f.back().text, label);
    EXPECT_DOUBLE_EQ(f.back().x2, 72);
    EXPECT_EQ(f[1].text, "+26");

    EXPECT_EQ(basMDBHB::MassNumberCode("26", 10.5), "eq \\s \\do2(\\d\\ba7(26))");
    EXPECT_EQ(basMDBHB::ValenceCode("+3", "Fe"),
              "EQ \\* jc2 \\* \"Font:Times New Roman\" \\* hps20 \\o\\ad(\\s\\up 9(+3),Fe)");
    // A value from the library cannot end the field's arguments early.
    EXPECT_EQ(basMDBHB::ValenceCode("+2),X(", "Fe"),
              "EQ \\* jc2 \\* \"Font:Times New Roman\" \\* hps20 \\o\\ad(\\s\\up 9(+2\\)\\,X\\(),Fe)");
    EXPECT_EQ(basMDBHB::DataList({"原子序数", "元素符号"}, {"26", "Fe"}),
              "1、原子序数：26\r2、元素符号：Fe\r");
}

TEST(Figures, PaletteLayoutTenButtonsARow)
{
    const QRect templ(0, 360, 450, 450);
    EXPECT_EQ(frmFuHaoHB::ButtonRect(0, templ), QRect(0, 360, 450, 450));
    EXPECT_EQ(frmFuHaoHB::ButtonRect(12, templ), QRect(900, 810, 450, 450));
    EXPECT_EQ(frmFuHaoHB::ButtonRect(22, templ).top(), 360 + 900);
    EXPECT_EQ(frmFuHaoHB::WindowHeight(23, 450, 0, 375), 4 * 450 + 375 + 150);
    EXPECT_EQ(frmFuHaoHB::WindowHeight(10, 450, 0, 375), 3 * 450 + 375 + 150);
    EXPECT_EQ(frmFuHaoHB::WindowHeight(0, 450, 0, 375), 2 * 450 + 375 + 150);
    EXPECT_EQ(frmFuHaoHB::TabFont("希腊"), "Symbol");
    EXPECT_EQ(frmFuHaoHB::TabFont("英标"), "Kingsoft Phonetic Plain");
    EXPECT_EQ(frmFuHaoHB::TabFont("数学"), "宋体");
}
