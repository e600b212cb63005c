// Opening and saving a 300-page paper and reading every paragraph's text, against
// LibreOffice's headless conversion of the same file to .docx (its start-up floor measured apart).
#include "platform/word/docx.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/word.h"

#include "bench/ratio.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>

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

// LibreOffice as the reference: one user profile for every run, made and warmed before any run
// is timed, so that no run pays for creating it. The start-up floor is a one-paragraph document;
// the paper's own time is what it takes beyond that floor.
QString g_onePara;
QTemporaryDir* g_profile;

bool SofficeConvert(const QString& input, QString* error)
{
    QTemporaryDir out;
    QProcess p;
    p.setProgram(word::FindSoffice());
    p.setArguments({"-env:UserInstallation=" + QUrl::fromLocalFile(g_profile->path()).toString(),
                    "--headless", "--norestore", "--convert-to", "docx:MS Word 2007 XML", "--outdir",
                    out.path(), input});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        *error = "LibreOffice did not finish";
        return false;
    }
    if (p.exitCode() != 0 || !QFileInfo::exists(QDir(out.path()).filePath(QFileInfo(input).fileName()))) {
        *error = "LibreOffice did not convert " + QFileInfo(input).fileName();
        return false;
    }
    return true;
}

// Makes the one-paragraph document and the profile, and converts once to warm the profile.
bool PrepareLibreOffice(QString* error)
{
    if (word::FindSoffice().isEmpty()) {
        *error = "LibreOffice is not installed";
        return false;
    }
    g_onePara = g_dir->filePath("one.docx");
    QFile f(g_onePara);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(wordtest::Docx("<w:p><w:r><w:t>一段文字。</w:t></w:r></w:p>")) <= 0) {
        *error = "could not write the one-paragraph document";
        return false;
    }
    f.close();
    g_profile = new QTemporaryDir;
    return SofficeConvert(g_onePara, error);
}

void LibreOffice(benchmark::State& state, const QString* file)
{
    static QString prepareError;
    static const bool ready = PrepareLibreOffice(&prepareError);
    if (!ready) {
        state.SkipWithError(prepareError.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QString err;
        if (!SofficeConvert(*file, &err)) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
    }
}

BENCHMARK(BM_OpenSaveAndReadParagraphs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(LibreOffice, StartupFloor, &g_onePara)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LibreOffice, Paper, &g_file)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintLibreOfficeRatios(const RatioReporter& r)
{
    const double ours = r.time("BM_OpenSaveAndReadParagraphs"), floor = r.time("LibreOffice/StartupFloor"),
                 paper = r.time("LibreOffice/Paper");
    std::printf("\nours: open the 300-page paper, read every paragraph's text and save it, in-process\n"
                "LibreOffice: headless conversion of the same file to .docx with one warmed profile\n");
    if (ours <= 0 || floor <= 0 || paper <= 0)
        return;
    std::printf("LibreOffice start-up floor (a one-paragraph document): %.0f ms\n", floor);
    std::printf("LibreOffice paper: %.0f ms in all, %.0f ms beyond the floor\n", paper, paper - floor);
    std::printf("ours: %.0f ms\n", ours);
    std::printf("LibreOffice / ours: %.1fx in all, %.1fx beyond the floor (target: at least 10x)\n",
                paper / ours, (paper - floor) / ours);
}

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
    PrintLibreOfficeRatios(reporter);
    delete g_profile;
    if (auto a = word::Application::GetObject())
        a->Quit();
    benchmark::Shutdown();
    return 0;
}
