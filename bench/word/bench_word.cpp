// Opening and saving a 300-page paper and reading every paragraph's text, against
// LibreOffice's headless conversion of the same file to .docx.
#include "platform/word/docx.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QTemporaryDir* g_dir;
QString g_file;

QString MakePaper()
{
    const QString listnum =
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> LISTNUM LegalDefault "
        "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1.</w:t>"
        "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const QString picture =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" "
        "name=\"图\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"图\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip "
        "r:embed=\"rIdImg\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off "
        "x=\"0\" "
        "y=\"0\"/><a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm><a:prstGeom "
        "prst=\"rect\"><a:avLst/></a:prstGeom>"
        "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    QString body;
    int q = 0;
    for (int page = 0; page < 300; ++page) {
        if (page % 30 == 0)
            body += "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> AUTONUM \\* "
                    "CHINESENUM3 "
                    "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:rPr><w:sz "
                    "w:val=\"28\"/>"
                    "</w:rPr><w:t>、选择题，10小题，每小题4分，共计40分。</w:t></w:r></w:p>";
        for (int i = 0; i < 6; ++i, ++q) {
            body +=
                "<w:p>" + listnum +
                QStringLiteral("<w:r><w:rPr><w:vanish/></w:rPr><w:t>@%1)</w:t></w:r>").arg(q) +
                "<w:r><w:rPr><w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"21\"/></w:rPr><w:t>一个质量为 m "
                "的物体在"
                "光滑水平面上受到水平拉力 F 的作用，由静止开始运动，经过时间 t 后撤去拉力，下列说法正确的是"
                "（　　）</w:t></w:r></w:p>";
            for (const char* opt : {"A．物体的加速度为 F/m", "B．物体的速度为 Ft/m", "C．拉力做功为 F²t²/2m",
                                    "D．撤去拉力后物体做匀减速运动"})
                body +=
                    QStringLiteral("<w:p><w:pPr><w:ind w:firstLineChars=\"200\"/></w:pPr><w:r><w:t>%1</w:t>"
                                   "</w:r></w:p>")
                        .arg(QString::fromUtf8(opt));
        }
        body +=
            "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2800\"/>"
            "<w:gridCol w:w=\"2800\"/><w:gridCol w:w=\"2800\"/></w:tblGrid>";
        for (int r = 0; r < 3; ++r) {
            body += "<w:tr>";
            for (int c = 0; c < 3; ++c)
                body +=
                    QStringLiteral("<w:tc><w:p><w:r><w:t>数据%1-%2</w:t></w:r></w:p></w:tc>").arg(r).arg(c);
            body += "</w:tr>";
        }
        body += "</w:tbl>";
        if (page % 5 == 0)
            body += picture;
    }
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(QColor(0x30, 0x60, 0x90));
    const QString rel = "<Relationship Id=\"rIdImg\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                        "Target=\"media/image1.png\"/>";
    const QString file = g_dir->filePath("paper.docx");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(wordtest::Docx(body, rel, {{"word/media/image1.png", wordtest::Png(200, 100)}}));
    return file;
}

void BM_OpenSaveAndReadParagraphs(benchmark::State& state)
{
    auto app = word::Application::Instance();
    qint64 chars = 0;
    for (auto _ : state) {
        word::Document d = app->Documents().Open(g_file);
        if (d.IsNull()) {
            state.SkipWithError("open failed");
            return;
        }
        for (const word::Paragraph& p : d.Paragraphs().all())
            chars += p.Range().Text().size();
        d.SaveAs(g_dir->filePath("saved.docx"));
        d.Close(word::wdDoNotSaveChanges);
    }
    benchmark::DoNotOptimize(chars);
}

void BM_LibreOfficeConvert(benchmark::State& state)
{
    if (word::FindSoffice().isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir out;
        QString result, err;
        if (!word::ConvertWithSoffice(g_file, out.path(), "docx:MS Word 2007 XML", &result, &err)) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
    }
}

BENCHMARK(BM_OpenSaveAndReadParagraphs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LibreOfficeConvert)->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    g_file = MakePaper();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("BM_OpenSaveAndReadParagraphs/iterations:5");
    const auto lo = reporter.times.find("BM_LibreOfficeConvert/iterations:3");
    if (ours != reporter.times.end() && lo != reporter.times.end() && ours->second > 0)
        std::printf("LibreOffice / ours: %.1fx faster (target: at least 10x)\n", lo->second / ours->second);
    if (auto a = word::Application::GetObject())
        a->Quit();
    benchmark::Shutdown();
    return 0;
}
