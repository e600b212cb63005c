// Saves a document drawn with every science tool, element form and symbol, and pictures of the
// tool windows, into $QB_SHOTS (not a test).
#include "engine/Engine.h"
#include "engine/clsRegEx.h"
#include "platform/word/application.h"
#include "platform/word/docimpl.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/view.h"
#include "platform/word/window.h"
#include "resources/basCONHB.h"
#include "resources/basMDBHB.h"
#include "resources/basTestHB.h"
#include "resources/figuresHB.h"
#include "resources/frmFuHaoHB.h"
#include "resources/frmTextHB.h"
#include "resources/tests/resources_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace zytest;

namespace {
class FigureShots : public ResourcesTest
{
};
} // namespace

TEST_F(FigureShots, EveryTool)
{
    const QString out = qEnvironmentVariable("QB_SHOTS", QDir::tempPath());
    auto app = word::Application::Instance();
    basCONHB::WordObj = app.get();
    basCONHB::WorkDocName = "figures";
    basCONHB::DocKzm = ".docx";
    word::Document d = app->Documents().Add();
    d.Content().Text("理科工具画出的图形：\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r");
    ASSERT_TRUE(d.SaveAs(out + "/figures.docx"));
    d.ActiveWindow().Visible(true);
    d.ActiveWindow().View().Zoom(100);
    if (QWidget* w = d.impl()->window.data())
        w->window()->setGeometry(0, 0, 1000, 780);
    QCoreApplication::processEvents();
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(d.ActiveWindow().GetPoint(l, t, w, h, d.Range(0, 2)));
    frmTextHB* f = frmTextHB::Load();
    f->grab().save(out + "/frmTextHB.png");
    auto drawAt = [&](int tab, QPoint p) {
        QCursor::setPos(p);
        QTest::mouseClick(f->TabStrip1, Qt::LeftButton, {}, f->TabStrip1->tabRect(tab).center());
        QTest::mouseClick(f->Command1[1], Qt::LeftButton);
    };
    drawAt(1, QPoint(l + 150, t + 170));
    drawAt(0, QPoint(l + 500, t + 170));
    f->Text1[6]->setText("点燃");
    f->Option2[2]->setChecked(true);
    drawAt(2, QPoint(l + 150, t + 330));
    // The electron shells of iron, as the element insertion draws them.
    word::Selection sel = app->Selection();
    basTestHB::ClearShapeNames();
    figuresHB::Draw(figuresHB::Shells("26", "2,8,14,2"), sel);
    QString why;
    EXPECT_TRUE(basTestHB::GroupAtCursor(sel, 0, QPoint(l + 480, t + 380), &why)) << why.toStdString();
    d.Range(1, 1).Select();
    sel.Fields().Add(sel.Range(), word::wdFieldEmpty, basMDBHB::MassNumberCode("26", 10.5), false);
    sel.TypeText(" Fe  ");
    sel.Fields().Add(sel.Range(), word::wdFieldEmpty, basMDBHB::ValenceCode("+3", "Fe"), false);
    frmFuHaoHB* p = frmFuHaoHB::Load();
    p->grab().save(out + "/frmFuHaoHB.png");
    for (int i = 0; i < 3 && i < p->coMfh.size(); ++i)
        QTest::mouseClick(p->coMfh[i], Qt::LeftButton);
    ASSERT_TRUE(d.Save());
    QTest::qWait(300);
    if (QWidget* ww = d.impl()->window.data())
        ww->window()->grab().save(out + "/figures-word.png");
}
