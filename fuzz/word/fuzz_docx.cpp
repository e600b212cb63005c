// Feeds the .docx reader packages, or main parts that it wraps into a package itself, so that
// both the zip layer and the XML layer are exercised. A main part followed by a w:hdr element
// gives the header part its own text.
#include "fuzz/offscreen.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/range.h"

#include <zip.h>

namespace {

QByteArray Wrap(const QByteArray& input)
{
    const qsizetype split = input.indexOf("<w:hdr");
    const QByteArray documentXml = split < 0 ? input : input.left(split);
    const QByteArray headerXml = split < 0 ? input : input.mid(split);
    static const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    static const QByteArray docRels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships\"><Relationship Id=\"rIdImg\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/image\" Target=\"media/image1.png\"/><Relationship Id=\"rIdH\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/></Relationships>";
    static const QByteArray png =
        QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                            "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201a5d6e6"
                            "2d0000000049454e44ae426082");
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    const auto add = [&](const char* name, const QByteArray& b) {
        zip_file_add(za, name, zip_source_buffer(za, b.constData(), zip_uint64_t(b.size()), 0), 0);
    };
    add("_rels/.rels", rels);
    add("word/_rels/document.xml.rels", docRels);
    add("word/document.xml", documentXml);
    add("word/header1.xml", headerXml);
    add("word/media/image1.png", png);
    zip_close(za);
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    QByteArray out(qsizetype(zip_source_tell(src)), Qt::Uninitialized);
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, out.data(), zip_uint64_t(out.size()));
    zip_source_close(src);
    zip_source_free(src);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!input.startsWith("PK"))
        input = Wrap(input);
    word::DocModel m;
    QString error;
    if (!word::ReadDocx(input, m, &error))
        return 0;
    const QByteArray saved = word::WriteDocx(m);
    word::DocModel again;
    if (saved.isEmpty() || !word::ReadDocx(saved, again, &error))
        __builtin_trap(); // what we write must read back

    // Read as a document opened for reading: the paragraphs' text before the body is built is
    // what the built body gives, and what is saved unbuilt reads back.
    auto d = std::make_shared<word::DocImpl>();
    d->model.deferBody = true;
    const bool read = word::ReadDocx(input, d->model, &error);
    d->model.deferBody = false;
    if (!read || !d->model.lazy)
        return 0;
    d->afterLoad();
    const auto texts = [&] {
        QStringList out;
        for (const word::Paragraph& p : word::Paragraphs(d, 0, -1).all())
            out << p.Range().Text();
        return out;
    };
    const QStringList unbuiltTexts = texts();
    const QByteArray unbuilt = word::WriteDocx(d->model);
    word::DocModel back;
    if (unbuilt.isEmpty() || !word::ReadDocx(unbuilt, back, &error))
        __builtin_trap();
    d->body();
    if (texts() != unbuiltTexts)
        __builtin_trap();
    return 0;
}
