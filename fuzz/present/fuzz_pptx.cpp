// Feeds the .pptx reader packages, or slide parts that it wraps into a package itself (with a
// picture the slide may name as rIdImg), so that both the zip layer and the XML layer are
// exercised. What was read is written and must read back with as many slides and shapes, and
// written again unchanged it must give the same parts.
#include "fuzz/offscreen.h"
#include "platform/present/pptx.h"
#include "platform/word/docx.h"

namespace {

QByteArray Wrap(const QByteArray& slide)
{
    static const QByteArray ns =
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    static const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QMap<QString, QByteArray> parts;
    parts["_rels/.rels"] = "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                           "officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>";
    parts["ppt/presentation.xml"] = "<p:presentation " + ns +
                                    "><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId3\"/></p:sldIdLst>"
                                    "<p:sldSz cx=\"9144000\" cy=\"6858000\"/></p:presentation>";
    parts["ppt/_rels/presentation.xml.rels"] = "<Relationships><Relationship Id=\"rId3\" Type=\"" + rel +
                                               "slide\" Target=\"slides/slide1.xml\"/></Relationships>";
    parts["ppt/slides/slide1.xml"] = slide;
    parts["ppt/slides/_rels/slide1.xml.rels"] = "<Relationships><Relationship Id=\"rIdImg\" Type=\"" + rel +
                                                "image\" Target=\"../media/image1.png\"/></Relationships>";
    parts["ppt/media/image1.png"] =
        QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                            "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201a5d6e6"
                            "2d0000000049454e44ae426082");
    QByteArray out;
    word::ZipParts(parts, &out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!input.startsWith("PK"))
        input = Wrap(input);
    present::PresModel m;
    QString error;
    if (!present::ReadPptx(input, m, &error))
        return 0;
    const QByteArray saved = present::WritePptx(m);
    present::PresModel again;
    if (saved.isEmpty() || !present::ReadPptx(saved, again, &error) ||
        again.slides.size() != m.slides.size() || again.shapeCount() != m.shapeCount())
        __builtin_trap(); // what we write must read back
    // And what we read back, unchanged, is written as it was.
    QMap<QString, QByteArray> first, second;
    if (!word::ReadZip(saved, first, &error) || !word::ReadZip(present::WritePptx(again), second, &error) ||
        first != second)
        __builtin_trap();
    return 0;
}
