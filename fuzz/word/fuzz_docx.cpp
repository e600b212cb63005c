// Feeds the .docx reader packages, or main parts that it wraps into a package itself, so that
// both the zip layer and the XML layer are exercised. A main part followed by a w:hdr element
// gives the header part its own text.
#include "fuzz/offscreen.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/numbering.h"
#include "platform/word/range.h"
#include "platform/word/tests/docx_maker.h"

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
    return wordtest::Zip({{"_rels/.rels", rels},
                          {"word/_rels/document.xml.rels", docRels},
                          {"word/document.xml", documentXml},
                          {"word/header1.xml", headerXml},
                          {"word/media/image1.png", png}});
}

QStringList TextsOf(const std::shared_ptr<word::DocImpl>& d)
{
    QStringList out;
    for (const word::Paragraph& p : word::Paragraphs(d, 0, -1).all())
        out << p.Range().Text();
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
    const auto texts = [&] { return TextsOf(d); };
    const QStringList unbuiltTexts = texts();
    const QByteArray unbuilt = word::WriteDocx(d->model);
    word::DocModel back;
    if (unbuilt.isEmpty() || !word::ReadDocx(unbuilt, back, &error))
        __builtin_trap();
    d->body();
    if (texts() != unbuiltTexts)
        __builtin_trap();

    // Numbers made text without building leave what they leave in the built body: the same
    // paragraphs, and once saved the same paragraphs and bookmarks read back.
    const auto converted = [&](bool buildFirst) {
        auto c = std::make_shared<word::DocImpl>();
        c->model.deferBody = true;
        word::ReadDocx(input, c->model, &error);
        c->model.deferBody = false;
        c->afterLoad();
        if (buildFirst)
            c->body();
        word::ConvertNumbersToText(*c);
        QStringList out = TextsOf(c);
        auto back = std::make_shared<word::DocImpl>();
        if (!word::ReadDocx(word::WriteDocx(c->model), back->model, &error))
            __builtin_trap();
        back->afterLoad();
        out << TextsOf(back);
        for (const word::BookmarkData& b : back->model.bookmarks)
            out << QStringLiteral("%1 %2-%3")
                       .arg(b.name)
                       .arg(b.range.selectionStart())
                       .arg(b.range.selectionEnd());
        return out;
    };
    if (converted(false) != converted(true))
        __builtin_trap();
    return 0;
}
