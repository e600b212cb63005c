// Opening a document, reading every paragraph's text and saving it, for a 300-page paper and a
// small document saved by another program, against two references in the same run: the floor of
// any reader and writer that keeps the XML (unzip, parse every part, serialise it, zip a new
// package, write it as our save does), and LibreOffice's headless conversion of the paper to
// .docx (its start-up floor measured apart).
#include "platform/win/paths.h"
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
#include <cstring>
#include <pugixml.hpp>
#include <zip.h>

namespace {

QTemporaryDir* g_dir;
QString g_file;  // the 300-page paper
QString g_small; // a small question document LibreOffice saved

// Keeps CPU time beside real time: a save ends in fsync, whose wait is no one's work.
class Reporter : public RatioReporter
{
public:
    std::map<std::string, double> cpu, cpuMedian;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                cpuMedian[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        RatioReporter::ReportRuns(runs);
    }
    double cpuTime(const std::string& name) const
    {
        if (const auto m = cpuMedian.find(name); m != cpuMedian.end())
            return m->second;
        const auto it = cpu.find(name);
        return it == cpu.end() ? 0 : it->second;
    }
};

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

void Ours(benchmark::State& state, const QString* file)
{
    auto app = word::Application::Instance();
    qint64 chars = 0;
    for (auto _ : state) {
        word::Document d = app->Documents().Open(*file);
        if (d.IsNull()) {
            state.SkipWithError("open failed");
            return;
        }
        for (const word::Paragraph& p : d.Paragraphs().all())
            chars += p.Range().Text().size();
        if (!d.SaveAs(g_dir->filePath("saved.docx"))) {
            state.SkipWithError("save failed");
            return;
        }
        d.Close(word::wdDoNotSaveChanges);
    }
    benchmark::DoNotOptimize(chars);
}

// The floor: the package unzipped with libzip, every XML part parsed with pugixml as our reader
// parses it, each paragraph's text gathered, every part serialised again and zipped into a new
// package (media stored, the rest deflated at the same level), written through a temporary file,
// fsync and rename.
struct TextOf : pugi::xml_tree_walker
{
    qint64 chars = 0;
    bool for_each(pugi::xml_node& n) override
    {
        if (n.type() == pugi::node_pcdata)
            chars += qint64(std::strlen(n.value()));
        return true;
    }
};

struct ToBytes : pugi::xml_writer
{
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

bool FloorOpenSave(const QString& in, const QString& outFile, qint64* chars)
{
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &zerr);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &zerr) : nullptr;
    if (!za)
        return false;
    std::vector<std::pair<std::string, QByteArray>> parts;
    for (zip_int64_t i = 0, n = zip_get_num_entries(za, 0); i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf || zip_fread(zf, bytes.data(), st.size) != zip_int64_t(st.size)) {
            zip_close(za);
            return false;
        }
        zip_fclose(zf);
        parts.emplace_back(st.name, bytes);
    }
    zip_close(za);
    for (auto& [name, bytes] : parts) {
        if (!name.ends_with(".xml") && !name.ends_with(".rels"))
            continue;
        pugi::xml_document d;
        if (!d.load_buffer(bytes.constData(), size_t(bytes.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata))
            return false;
        for (pugi::xpath_node p : d.select_nodes("//w:p")) {
            TextOf t;
            p.node().traverse(t);
            *chars += t.chars;
        }
        ToBytes w;
        d.save(w, "", pugi::format_raw);
        bytes = std::move(w.out);
    }
    src = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_source_keep(src);
    za = zip_open_from_source(src, ZIP_TRUNCATE, &zerr);
    for (const auto& [name, bytes] : parts) {
        const zip_int64_t idx = zip_file_add(
            za, name.c_str(), zip_source_buffer(za, bytes.constData(), zip_uint64_t(bytes.size()), 0),
            ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        const bool media = name.ends_with(".png") || name.ends_with(".jpeg") || name.ends_with(".jpg");
        zip_set_file_compression(za, zip_uint64_t(idx), media ? ZIP_CM_STORE : ZIP_CM_DEFLATE, media ? 0 : 6);
    }
    bool ok = zip_close(za) == 0 && zip_source_open(src) == 0;
    QByteArray out;
    if (ok) {
        zip_source_seek(src, 0, SEEK_END);
        out.resize(qsizetype(zip_source_tell(src)));
        zip_source_seek(src, 0, SEEK_SET);
        ok = zip_source_read(src, out.data(), zip_uint64_t(out.size())) == out.size();
        zip_source_close(src);
    }
    zip_source_free(src);
    return ok && win::WriteFileAtomic(outFile, out);
}

void Floor(benchmark::State& state, const QString* file)
{
    qint64 chars = 0;
    for (auto _ : state)
        if (!FloorOpenSave(*file, g_dir->filePath("floor.docx"), &chars)) {
            state.SkipWithError("floor failed");
            return;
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

BENCHMARK_CAPTURE(Ours, Paper, &g_file)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Floor, Paper, &g_file)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Ours, SmallDocument, &g_small)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(Floor, SmallDocument, &g_small)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(LibreOffice, StartupFloor, &g_onePara)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LibreOffice, Paper, &g_file)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintFloorRatios(const Reporter& r)
{
    std::printf("\nours: open the document through the object model, read every paragraph's Range.Text, "
                "SaveAs, Close\n"
                "floor: unzip (libzip), parse every XML part (pugixml), gather each paragraph's text, "
                "serialise every part, zip a new package, write it with fsync and rename\n");
    for (const char* doc : {"Paper", "SmallDocument"}) {
        const std::string o = std::string("Ours/") + doc, f = std::string("Floor/") + doc;
        const double ours = r.time(o), floor = r.time(f), oursCpu = r.cpuTime(o), floorCpu = r.cpuTime(f);
        if (ours <= 0 || floor <= 0)
            continue;
        std::printf("%s: ours %.2f ms, floor %.2f ms, ours / floor %.2fx real time, %.2fx CPU time "
                    "(target: within %s)\n",
                    doc, ours, floor, ours / floor, floorCpu > 0 ? oursCpu / floorCpu : 0.0,
                    std::string(doc) == "Paper" ? "3x" : "1.5x");
    }
}

void PrintLibreOfficeRatios(const RatioReporter& r)
{
    const double ours = r.time("Ours/Paper"), floor = r.time("LibreOffice/StartupFloor"),
                 paper = r.time("LibreOffice/Paper");
    std::printf("\nLibreOffice: headless conversion of the paper to .docx with one warmed profile\n");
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
    g_small = dir.filePath("question.docx");
    if (!QFile::copy(QStringLiteral(QB_SMALL_DOCUMENT), g_small)) {
        std::fprintf(stderr, "cannot copy %s\n", QB_SMALL_DOCUMENT);
        return 1;
    }
    Reporter reporter;
    RunRepeatedInterleaved(argc, argv, reporter);
    PrintFloorRatios(reporter);
    PrintLibreOfficeRatios(reporter);
    delete g_profile;
    if (auto a = word::Application::GetObject())
        a->Quit();
    return 0;
}
