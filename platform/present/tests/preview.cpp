// Shows the presentation window with a text box, a picture and an equation, and saves a
// picture of it: present_preview <out.png> [seconds to stay open] [.pptx to save].
#include "platform/present/frame.h"
#include "platform/present/present.h"
#include "platform/present/presimpl.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication qa(argc, argv);
    auto app = present::Application::Instance();
    app->Visible(true);
    present::Presentation p = app->Presentations().Add(true);
    present::Slide s = p.Slides().Add(1, present::ppLayoutBlank);
    p.Slides().Add(2, present::ppLayoutTitle);
    present::Shapes shapes = s.Shapes();
    present::Shape box = shapes.AddTextbox(present::msoTextOrientationHorizontal, 40, 40, 320, 30);
    box.TextFrame().TextRange().Text(QStringLiteral("牛顿第二定律：合力等于质量乘加速度"));
    box.TextFrame().TextRange().Font().Size(20);
    QImage img(160, 100, QImage::Format_RGB32);
    img.fill(QColor(250, 240, 200));
    {
        QPainter g(&img);
        g.setPen(QPen(Qt::darkBlue, 3));
        g.drawRect(20, 40, 60, 40);
        g.drawLine(80, 60, 150, 60);
        g.drawLine(140, 52, 150, 60);
        g.drawLine(140, 68, 150, 60);
        g.drawText(110, 45, "F");
    }
    const QString pic = QDir::temp().filePath("present_preview.png");
    img.save(pic);
    shapes.AddPicture(pic, false, true, 400, 60);
    present::Shape eq = shapes.AddOLEObject(120, 260, 480, 60, "Equation.3");
    p.impl()->slide(s.SlideID())->shapes.back().linear = "F=ma=m·(v-v_0)/t";
    p.impl()->changed();
    eq.Select();
    if (argc > 3)
        p.SaveAs(QString::fromLocal8Bit(argv[3]));
    present::PresentationWindow* w = app->ActiveWindow().widget();
    w->show();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("present.png");
    const int stay = argc > 2 ? atoi(argv[2]) : 0;
    QTimer::singleShot(800, [&] {
        w->grab().save(out);
        if (!stay)
            qa.quit();
    });
    if (stay)
        QTimer::singleShot(stay * 1000, &qa, &QApplication::quit);
    return qa.exec();
}
