#pragma once
// SHA-256 over data given in pieces, for checking a download against its listed hash.
#include <QByteArray>

#include <memory>

namespace net {

class Sha256
{
public:
    Sha256();
    ~Sha256();
    void add(const char* data, qint64 size);
    QByteArray hexDigest(); // lower-case hex; ends the hash

private:
    struct Ctx;
    std::unique_ptr<Ctx> c_;
};

} // namespace net
