// Reading packages: what comes out of a sound package, and what a damaged one is refused or
// read as, whichever way the package was put together.
#include "platform/word/docx.h"
#include "platform/word/tests/docx_maker.h"

#include <QByteArray>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace word;

namespace {

struct Item
{
    QString name;
    QByteArray bytes;
    bool stored = false;
};

// A package made by libzip; a name ending in "/" is a folder.
QByteArray Package(const std::vector<Item>& items, const QByteArray& comment = {})
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const Item& it : items) {
        const QByteArray name = it.name.toUtf8();
        if (name.endsWith('/')) {
            zip_dir_add(za, name.left(name.size() - 1).constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* s = zip_source_buffer(za, it.bytes.constData(), zip_uint64_t(it.bytes.size()), 0);
        const zip_int64_t i = zip_file_add(za, name.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        zip_set_file_compression(za, zip_uint64_t(i), it.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (!comment.isEmpty())
        zip_set_archive_comment(za, comment.constData(), zip_uint16_t(comment.size()));
    zip_close(za);
    return wordtest::SourceBytes(src);
}

// Fields of a central directory record.
constexpr int kCrc = 16, kPacked = 20, kSize = 24, kOffset = 42;

void Put32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Where the central directory's record of `name` begins.
qsizetype CentralOf(const QByteArray& b, const QByteArray& name)
{
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0; at = b.indexOf("PK\x01\x02", at + 4))
        if (b.mid(at + 46, name.size()) == name)
            return at;
    return -1;
}

QByteArray Text(int n)
{
    QByteArray t;
    for (int i = 0; i < n; ++i)
        t += "<w:p><w:r><w:t>第" + QByteArray::number(i) + "段</w:t></w:r></w:p>";
    return t;
}

} // namespace

TEST(ZipRead, PackagesReadAsTheyWereMadeOrAreRefused)
{
    const QByteArray doc = "<w:document>" + Text(200) + "</w:document>", png = QByteArray(3000, '\x07');
    const std::vector<Item> plain = {{"word/document.xml", doc}, {"word/media/image1.png", png, true}};
    const QMap<QString, QByteArray> both = {{"word/document.xml", doc}, {"word/media/image1.png", png}};
    const QString damaged = QStringLiteral("文件已损坏或不是有效的文档包");
    // The plain package with fields of its directory records changed.
    struct Patch
    {
        const char* name;
        int field;
        quint32 value;
    };
    const auto patched = [&](std::vector<Patch> patches) {
        return [&, patches] {
            QByteArray b = Package(plain);
            for (const Patch& p : patches)
                Put32(b, CentralOf(b, p.name) + p.field, p.value);
            return b;
        };
    };
    struct Case
    {
        const char* name;
        std::function<QByteArray()> make;
        bool ok;
        QMap<QString, QByteArray> parts;
        QString error = {};
        qint64 maxTotal = kMaxPackageSize;
    };
    const std::vector<Case> cases = {
        {"deflated and stored parts", [&] { return Package(plain); }, true, both},
        {"empty part",
         [&] {
             return Package({{"a.xml", {}}, {"b.xml", {}, true}});
         },
         true,
         {{"a.xml", {}}, {"b.xml", {}}}},
        {"folders are left out",
         [&] {
             return Package({{"word/", {}}, {"word/document.xml", doc}});
         },
         true,
         {{"word/document.xml", doc}}},
        {"a name from the root loses its slash",
         [&] {
             return Package({{"/word/document.xml", doc}});
         },
         true,
         {{"word/document.xml", doc}}},
        {"archive comment", [&] { return Package(plain, "说明"); }, true, both},
        {"nothing in it", [&] { return Package({}); }, true, {}},
        {"declared size too large",
         patched({{"word/document.xml", kSize, quint32(doc.size() + 1)}}),
         false,
         {},
         damaged},
        {"declared size too small",
         patched({{"word/document.xml", kSize, quint32(doc.size() - 1)}}),
         false,
         {},
         damaged},
        {"stored part of another size",
         patched({{"word/media/image1.png", kSize, quint32(png.size() - 1)}}),
         false,
         {},
         damaged},
        {"deflated data cut off", patched({{"word/document.xml", kPacked, 10}}), false, {}, damaged},
        {"directory cut off", [&] { return Package(plain).chopped(30); }, false, {}, damaged},
        {"part beyond the end", patched({{"word/document.xml", kOffset, 1u << 20}}), false, {}, damaged},
        // libzip checks the sum only at the end of a part, past what is read of it.
        {"damaged checksums",
         patched({{"word/document.xml", kCrc, 0x12345678}, {"word/media/image1.png", kCrc, 0x12345678}}),
         true, both},
        {"larger than allowed",
         [&] { return Package(plain); },
         false,
         {},
         QStringLiteral("文档包过大"),
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> parts;
        QString error;
        EXPECT_EQ(ReadZip(c.make(), parts, &error, c.maxTotal), c.ok);
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            EXPECT_EQ(parts, c.parts);
        }
    }
}
