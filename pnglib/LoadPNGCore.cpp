#include "pnglib/LoadPNGCore.h"

#include "pnglib/CBitmap.h"
#include "pnglib/Inflate.h"
#include "pnglib/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <libdeflate.h>

namespace qlm {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Compressed text is let grow up to this size; beyond it the text is cut.
constexpr size_t kMaxText = size_t(64) << 20;
// Files beyond this size are not read (they could not hold an image within the pixel cap).
constexpr qint64 kMaxFile = qint64(1) << 31;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kCheckSums = false;
#else
constexpr bool kCheckSums = true;
#endif

bool IsCritical(const uint8_t* type)
{
    for (const char* t : {"IHDR", "PLTE", "IDAT", "IEND"})
        if (std::memcmp(type, t, 4) == 0)
            return true;
    return false;
}
// The ancillary chunks the walk reads; other chunks are skipped unread.
bool IsUsedAncillary(const uint8_t* type)
{
    for (const char* t : {"bKGD", "gAMA", "tEXt", "zTXt", "tIME", "tRNS"})
        if (std::memcmp(type, t, 4) == 0)
            return true;
    return false;
}

} // namespace

QString FromAnsi(const uint8_t* data, size_t size)
{
    QString out;
    if (size == 0)
        return out;
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    std::u16string buf(size + 4, u'\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
    size_t inLeft = size;
    while (inLeft > 0) {
        char* o = reinterpret_cast<char*>(buf.data());
        size_t oLeft = buf.size() * 2;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out += QStringView(buf.data(), qsizetype((buf.size() * 2 - oLeft) / 2));
        if (r == size_t(-1) && errno != E2BIG) {
            out += QChar(0xFFFD); // a byte that is not GBK
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

void LoadPNGCore::startLoad()
{
    // Every load starts from a clean image state; only the settings and targets carry over.
    header_ = ImageHeader();
    idat_.clear();
    plte_.clear();
    trns_.clear();
    bkgd_.clear();
    haveTransparence_ = hasBKGD_ = haveAlpha_ = false;
    bkgdColor_ = gamma_ = errorNumber_ = 0;
    text_.clear();
    zText_.clear();
    modiTime_.clear();
    paletteCount_ = 0;
    why_ = nullptr;
    decoded_ = DecodeOutput();
    blend_ = Dib();
    blended_ = false;
}

bool LoadPNGCore::OpenPNG(const QString& fileName)
{
    startLoad();
    QFile f(fileName);
    const QFileInfo info(fileName);
    if (!info.exists() && info.absoluteDir().exists()) {
        errorNumber_ = 1; // a missing file reads as no bytes
        return true;
    }
    if (!f.open(QIODevice::ReadOnly))
        return fail("file cannot be opened");
    if (f.size() > kMaxFile)
        return fail("file too large");
    const QByteArray bytes = f.readAll();
    f.close();
    return walk(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

bool LoadPNGCore::OpenPNGfromRes(int id, const QString& resType)
{
    startLoad();
    const Resource* r = FindResource(id, resType);
    if (!r)
        return fail("no such resource");
    return walk(r->data, r->size);
}

bool LoadPNGCore::OpenPNGfromBytes(const uint8_t* data, size_t size)
{
    startLoad();
    return walk(data, size);
}

bool LoadPNGCore::walk(const uint8_t* data, size_t size)
{
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        errorNumber_ = 1;
        return true;
    }
    size_t pos = 8;
    for (;;) {
        // At least one byte must follow a chunk's data.
        if (pos > size || size - pos < 8) {
            errorNumber_ = 3;
            return true;
        }
        const uint32_t len = Be32(data + pos);
        const uint8_t* type = data + pos + 4;
        const size_t p = pos + 8;
        if (len >= 0x80000000u || p + len >= size) {
            errorNumber_ = 3;
            return true;
        }
        const uint8_t* d = data + p;
        pos = p + len + 4;
        // A damaged critical chunk fails the load; a damaged ancillary one is skipped. A CRC
        // cut off by the end of the input cannot be checked: that chunk is the last one read.
        const bool critical = IsCritical(type);
        if (kCheckSums && (critical || IsUsedAncillary(type)) && pos <= size &&
            libdeflate_crc32(0, type, len + 4) != Be32(data + p + len)) {
            if (critical)
                return fail("chunk CRC mismatch");
            continue;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13)
                return fail("IHDR too short");
            header_.Width = int32_t(Be32(d));
            header_.Height = int32_t(Be32(d + 4));
            header_.Bitdepht = d[8];
            header_.ColorType = d[9];
            header_.Compression = d[10];
            header_.Filter = d[11];
            header_.Interlacing = d[12];
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            plte_.assign(d, d + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (idat_.size() + len > 0x7FFFFFFFu)
                return fail("image data too long");
            idat_.insert(idat_.end(), d, d + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (std::memcmp(type, "bKGD", 4) == 0) {
            bkgd_.assign(d, d + len);
            parseBKGD(d, len);
            hasBKGD_ = true;
        } else if (std::memcmp(type, "gAMA", 4) == 0) {
            // A malformed ancillary chunk is skipped; the image still draws.
            if (len >= 4)
                gamma_ = int32_t(Be32(d));
        } else if (std::memcmp(type, "tEXt", 4) == 0) {
            text_ += FromAnsi(d, len);
            text_ += QChar(0);
        } else if (std::memcmp(type, "zTXt", 4) == 0) {
            readZTXt(d, len);
        } else if (std::memcmp(type, "tIME", 4) == 0) {
            readTIME(d, len);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            haveTransparence_ = true;
            trns_.assign(d, d + len);
        }
    }
    if (idat_.empty()) {
        errorNumber_ = 4;
        return true;
    }
    return decodeAndDraw();
}

void LoadPNGCore::parseBKGD(const uint8_t* d, size_t n)
{
    const int depth = header_.Bitdepht;
    switch (header_.ColorType) {
    case 0:
    case 4: {
        if (n != 2 || !(depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) {
            bkgdColor_ = 0;
            return;
        }
        // 16-bit images are shown from the high bytes of their samples; so is their background.
        const unsigned v = depth == 16 ? Be16(d) >> 8 : Be16(d);
        const unsigned levels = depth == 16 ? 256 : 1u << depth;
        if (v >= levels) {
            bkgdColor_ = 0;
            return;
        }
        const unsigned g = v * (255 / (levels - 1));
        bkgdColor_ = int32_t(g | (g << 8) | (g << 16));
        return;
    }
    case 2:
    case 6: {
        if (n != 6 || depth < 1 || depth > 16) {
            bkgdColor_ = 0;
            return;
        }
        const double maxv = double((1u << depth) - 1);
        int32_t colour = 0;
        for (int i = 0; i < 3; ++i) {
            const double c = std::nearbyint(Be16(d + 2 * i) / maxv * 255.0);
            if (c > 32767) {
                bkgdColor_ = 0;
                return;
            }
            colour |= int32_t(std::min(c, 255.0)) << (8 * i);
        }
        bkgdColor_ = colour;
        return;
    }
    case 3: {
        const size_t i = n == 1 ? d[0] : SIZE_MAX;
        if (i == SIZE_MAX || 3 * i + 2 >= plte_.size()) {
            bkgdColor_ = 0;
            return;
        }
        bkgdColor_ = int32_t(plte_[3 * i] | (plte_[3 * i + 1] << 8) | (plte_[3 * i + 2] << 16));
        return;
    }
    default:
        return;
    }
}

bool LoadPNGCore::readZTXt(const uint8_t* d, size_t n)
{
    size_t k = 0; // keyword length
    while (k < n && d[k] != 0)
        ++k;
    // After the keyword: its NUL, the method byte and the two zlib header bytes.
    if (n < k + 4 || n - (k + 4) == 0)
        return false;
    Bytes text;
    const InflateResult r = Inflate(d + k + 4, n - (k + 4), kMaxText, text);
    if (r.failed)
        return false;
    zText_ += FromAnsi(d, k);
    zText_ += QChar(0);
    zText_ += FromAnsi(text.data(), text.size());
    zText_ += QChar(0);
    return true;
}

bool LoadPNGCore::readTIME(const uint8_t* d, size_t n)
{
    if (n < 7)
        return false;
    const int year = int16_t(Be16(d));
    modiTime_ = QString::asprintf("%02d.%02d.%d %02d:%02d:%02d", d[3], d[2], year, d[4], d[5], d[6]);
    return true;
}

bool LoadPNGCore::decodeAndDraw()
{
    const bool applyTrns = haveTransparence_ && setTrans_;
    if (const char* why = DecodeImage(header_, idat_, plte_, trns_, applyTrns, setAlpha_, decoded_))
        return fail(why);
    haveAlpha_ = decoded_.haveAlpha;
    if (applyTrns)
        paletteCount_ = decoded_.paletteCount;
    if (decoded_.needsBlend) {
        // Without a background picture the image is blended onto one colour.
        const int32_t colour = backColor_ != 0 ? backColor_ : bkgdColor_;
        blend_ = CompositeAlpha(decoded_.dib, background_, x_, y_, colour);
        blended_ = true;
    }
    CBitmap::DrawBitmap(drawn(), picBox_, x_, y_, setToBG_);
    return true;
}

} // namespace qlm
