// The main window and the chooser stay readable: no control cut, covered or squeezed to one
// character, at the smallest size the window allows and at a full screen.
#include "manager/frmMain.h"
#include "manager/frmReg.h"
#include "manager/tests/manager_fixture.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <cmath>

using mgrtest::ManagerTest;

namespace {

// Relative luminance contrast of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    const auto lum = [](const QColor& c) {
        const auto ch = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

TEST_F(ManagerTest, MainWindowStaysReadableFromItsMinimumSizeUp)
{
    fillSampleBank();
    ASSERT_TRUE(sql("update 文件表 set 答案2='@A@B@C@D' where 编号=2"));
    frmMain* w = openMainWindow();
    ASSERT_TRUE(w);
    const QSize least = w->MinimumWindowSize();
    EXPECT_EQ(w->minimumSize(), least);
    w->resize(300, 200); // asked smaller: it keeps its minimum
    QCoreApplication::processEvents();
    EXPECT_GE(w->width(), least.width());
    EXPECT_GE(w->height(), least.height());
    w->RunListQuery("select * from 文件表 where 编号=2", true);
    w->ShowQuestion(1);
    ASSERT_EQ(w->AnswerBoxes.size(), 4);
    for (QSize size : {least, QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        // Toolbar buttons side by side, none squeezed under its own width.
        QRect previous;
        for (int i = 1; i <= w->tbToolBar->Buttons().Count(); ++i) {
            forms::Button* b = w->tbToolBar->Buttons().Item(i);
            if (!b || !b->widget() || !b->widget()->isVisible())
                continue;
            const QRect r = b->widget()->geometry();
            EXPECT_GE(r.width(), b->widget()->minimumSizeHint().width()) << i;
            EXPECT_FALSE(previous.isValid() && r.left() < previous.right()) << i;
            EXPECT_LE(r.right(), w->tbToolBar->width()) << i;
            previous = r;
        }
        // The type and ability combos show whole names.
        for (int i : {0, 1}) {
            QLineEdit* edit = w->ComboAdd(i)->lineEdit();
            ASSERT_TRUE(edit);
            const QMargins m = edit->textMargins();
            EXPECT_GE(edit->width() - m.left() - m.right(),
                      QFontMetrics(edit->font()).horizontalAdvance("实验探究"))
                << i;
        }
        // The answer bar's hint never lies over an answer box.
        forms::Label* hint = w->Label1(4);
        if (hint->Visible()) {
            const QRect h = hint->geometry();
            for (controls::TestAn* b : w->AnswerBoxes)
                EXPECT_FALSE(h.intersects(b->geometry()));
        }
        EXPECT_GT(w->OLE(1)->width(), 300);
        EXPECT_GT(w->OLE(1)->height(), 100);
    }
    // A one-item answer leaves the hint room at the full size.
    ASSERT_TRUE(sql("update 文件表 set 答案2='A' where 编号=2"));
    w->ShowQuestion(1);
    EXPECT_TRUE(w->Label1(4)->Visible());
}

TEST_F(ManagerTest, ChooserLineIsReadableOnItsGround)
{
    frmReg chooser;
    forms::Label* line = chooser.Label1(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Caption(), "完全兼容WORD");
    EXPECT_GE(contrast(line->ForeColor(), chooser.BackColor()), 7.0);
}
