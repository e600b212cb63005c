// What the student sees of the set-up wizard and the tabs: every step and name shown whole.
// With QBXK_SHOTS set, a picture of the window is saved there to look at.
#include "practice/frmMainXK.h"
#include "practice/tests/practice_fixture.h"

#include <QCoreApplication>
#include <QTabBar>

using namespace xktest;

TEST_F(PracticeTest, TheSetUpShowsItsStepsWholeAndTheTabsTheirNames)
{
    frmMainXK* w = openSample();
    ASSERT_TRUE(w);
    w->show();
    w->tvwC->Checkboxes(true);
    w->WindowSta(false);
    ASSERT_TRUE(w->Frame1->isVisibleTo(w));
    for (QSize size : {QSize(1280, 800), QSize(1024, 700)}) {
        w->resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(size.width());
        for (int i : {8, 9}) {
            forms::Label* l = w->Label1(i);
            ASSERT_TRUE(l);
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->Caption().toStdString();
            // Nothing of the wizard lies over the step.
            for (QWidget* other : w->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != l && other->isVisible() && !qobject_cast<forms::Label*>(other))
                    EXPECT_FALSE(other->geometry().intersects(l->geometry()))
                        << l->Caption().toStdString() << " under " << other->metaObject()->className();
        }
        QTabBar* bar = w->TabStrip1->bar();
        for (int i = 0; i < bar->count(); ++i) {
            const int needs = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + bar->iconSize().width();
            EXPECT_GE(bar->tabRect(i).width(), needs) << bar->tabText(i).toStdString();
            EXPECT_LE(bar->tabRect(i).right(), w->TabStrip1->width()) << bar->tabText(i).toStdString();
        }
        // The paper's name and head show whole: the head names 学号、姓名 and 班级.
        ASSERT_TRUE(w->FTextBox2(1)->Text().contains("班级"));
        for (int i : {0, 1}) {
            controls::FTextBox* box = w->FTextBox2(i);
            EXPECT_GE(box->height(), box->sizeHint().height()) << i;
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->Text()), box->width() - 14)
                << box->Text().toStdString();
        }
        if (qEnvironmentVariableIsSet("QBXK_SHOTS"))
            w->grab().save(qEnvironmentVariable("QBXK_SHOTS") + QString("/setup-%1.png").arg(size.width()));
    }
}
