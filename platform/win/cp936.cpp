#include "platform/win/cp936.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace win {

namespace {

// One iconv conversion step by step, so that an unconvertible unit gets a defined stand-in.
class Converter
{
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

} // namespace

QByteArray ToCp936(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    Converter c("GBK", "UTF-16LE");
    if (!c.ok())
        return text.toLatin1();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    size_t left = static_cast<size_t>(text.size()) * 2;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(units));
    std::vector<char> buf(static_cast<size_t>(text.size()) * 2 + 8);
    out.reserve(text.size() * 2);
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        const size_t r = iconv(c.get(), &in, &left, &dst, &room);
        out.append(buf.data(), static_cast<qsizetype>(dst - buf.data()));
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one character GBK cannot hold (a surrogate pair counts as one).
        out.append('?');
        const char16_t u = *reinterpret_cast<const char16_t*>(in);
        const size_t skip = (u >= 0xD800 && u <= 0xDBFF && left >= 4) ? 4 : 2;
        in += skip;
        left -= skip;
        iconv(c.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

QString FromCp936(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    Converter c("UTF-16LE", "GBK");
    if (!c.ok())
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.constData());
    size_t left = static_cast<size_t>(bytes.size());
    std::vector<char> buf(static_cast<size_t>(bytes.size()) * 2 + 8);
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        const size_t r = iconv(c.get(), &in, &left, &dst, &room);
        out.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data()), (dst - buf.data()) / 2));
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        out.append(QChar(0xFFFD));
        ++in;
        --left;
        iconv(c.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

int LenCp936(const QString& text)
{
    return static_cast<int>(ToCp936(text).size());
}

} // namespace win
