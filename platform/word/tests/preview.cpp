// Builds a question document and saves pictures of the word-processor window and a pane
// (run under xvfb-run to look at what users see): preview <folder>
#include "platform/word/docimpl.h"
#include "platform/word/eqeditor.h"
#include "platform/word/pagesetup.h"
#include "platform/word/pageview.h"
#include "platform/word/shapes.h"
#include "platform/word/tables.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/view.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

using namespace word;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QImage pic(160, 90, QImage::Format_RGB32);
    pic.fill(QColor(0xe8, 0xf0, 0xfb));
    {
        QPainter p(&pic);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 2));
        p.drawEllipse(QRect(20, 15, 60, 60));
        p.drawLine(50, 45, 140, 20);
        p.drawText(QRect(90, 55, 60, 20), Qt::AlignCenter, "F = ma");
    }
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        pic.save(&b, "PNG");
    }
    const QString listnum =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> LISTNUM LegalDefault "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const QString body =
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia=\"黑体\"/><w:b/><w:sz "
        "w:val=\"36\"/></w:rPr><w:t>物理单元测试</w:t></w:r></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> AUTONUM \\* CHINESENUM3 "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:rPr><w:sz "
        "w:val=\"28\"/></w:rPr>"
        "<w:t>、选择题，2小题，每小题4分，共计8分。</w:t></w:r></w:p>"
        "<w:p>" +
        listnum +
        "<w:r><w:rPr><w:vanish/></w:rPr><w:t>@12)</w:t></w:r><w:r><w:t>如图所示，小球受力平衡，"
        "下列说法正确的是（　　）</w:t></w:r></w:p>"
        "<w:p/>"
        "<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr><w:r><w:t>A．加速度 a = </w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> EQ \\F(F,m) </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>　　B．速度 v = </w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> EQ \\R(2gh) </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>　　C．x</w:t></w:r><w:r><w:rPr><w:vertAlign "
        "w:val=\"superscript\"/></w:rPr><w:t>2</w:t></w:r><w:r><w:t>　　D．</w:t></"
        "w:r><m:oMath><m:r><m:t>E=mc²</m:t>"
        "</m:r></m:oMath></w:p>"
        "<w:p>" +
        listnum +
        "<w:r><w:rPr><w:vanish/></w:rPr><w:t>@13)</w:t></w:r><w:r><w:t>根据下表回答问题：</w:t></w:r></w:p>"
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/><w:gridCol "
        "w:w=\"2000\"/></w:tblGrid>"
        "<w:tr><w:tc><w:p><w:r><w:t>物体</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>质量/kg</w:t></w:r></"
        "w:p></w:tc>"
        "<w:tc><w:p><w:r><w:t>速度/(m·s⁻¹)</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:p><w:r><w:t>甲</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></"
        "w:tc>"
        "<w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>";
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";
    const QString file = out + "/preview.docx";
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(wordtest::Docx(body, rel, {{"word/media/image1.png", png}}));
    }
    auto wordApp = Application::Instance();
    Document d = wordApp->Documents().Open(file);
    if (d.IsNull())
        return 1;
    // The picture goes in as pasted pictures do, with complete drawing markup.
    auto impl = d.impl();
    impl->edit([&] {
        QTextCursor c(impl->body()->findBlockByNumber(3));
        return InsertPicture(impl, c, pic);
    });
    // The picture floats at the right edge with the question's text wrapped round it, under a
    // page header, and the paper runs onto a second page.
    {
        Range para = d.Paragraphs().Item(4).Range();
        para.InsertBefore(
            QString("图中的小球静止在斜面上，斜面光滑，绳子与斜面平行。请分析小球的受力情况，").repeated(3));
        Shape s = d.InlineShapes().Item(1).ConvertToShape();
        s.WrapFormat().Type(wdWrapSquare);
        s.WrapFormat().DistanceLeft(9);
        s.Left(d.PageSetup().TextColumns().Width() - s.Width());
        s.Top(0);
        d.ActiveWindow().View().SeekView(wdSeekCurrentPageHeader);
        wordApp->Selection().HeaderFooter().Range().InsertBefore("物理单元测试（教师用）");
        d.ActiveWindow().View().SeekView(wdSeekMainDocument);
        for (int i = 0; i < 30; ++i)
            d.Content().InsertAfter(QString("补充练习第%1行。\r").arg(i + 1));
        d.ActiveWindow().View().Zoom().Percentage(75);
    }
    // An equation and a table made through the object model.
    const int eq = InsertEquation(impl, 1, 1, "x=(-b±√(b^2-4ac))/(2a)");
    Table t = d.Tables().Add(d.Range(0, 0), 2, 3, wdWord9TableBehavior, wdAutoFitWindow);
    for (int c = 1; c <= 3; ++c) {
        t.Cell(1, c).Range().InsertBefore(QStringLiteral("第%1题").arg(c));
        t.Cell(2, c).Range().InsertBefore(QString(QChar('A' + c - 1)));
    }
    d.SaveAs(out + "/preview_ours.docx");
    if (argc > 2)
        d.ActiveWindow().View().ShowHiddenText(true);
    ShowDocumentWindow(d.impl(), true);
    QWidget* w = d.impl()->window;
    w->resize(900, 640);

    QWidget host;
    host.resize(520, 420);
    DocumentPane pane(&host);
    pane.Move(10, 10, 500, 400);
    pane.CreateEmbed(file);
    host.show();
    QTimer::singleShot(300, [&] {
        w->grab().save(out + "/window.png");
        if (EquationEditor* ed = EditEquation(impl, eq)) {
            ed->input()->setText("x_1^2+\\alpha/\\sqrt(3&y)+[a,b]×|c|");
            ed->grab().save(out + "/eqeditor.png");
        }
        // Where the first page ends and the second begins.
        if (auto* pv = w->findChild<PageView*>()) {
            QScrollBar* v = pv->verticalScrollBar();
            v->setValue(v->value() + pv->pageRect(1).top() - pv->viewport()->height() / 2);
            w->grab().save(out + "/window_pages.png");
        }
        host.grab().save(out + "/pane.png");
        // What printing lays out.
        auto copy = PrintCopy(impl);
        copy->setTextWidth(560);
        QImage page(600, 500, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        copy->drawContents(&p);
        p.end();
        page.save(out + "/print.png");
        app.quit();
    });
    return app.exec();
}
