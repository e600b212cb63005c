#include "platform/net/sha256.h"

#include <openssl/evp.h>

namespace net {

struct Sha256::Ctx
{
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Ctx() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : c_(std::make_unique<Ctx>())
{
    EVP_DigestInit_ex(c_->md, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::add(const char* data, qint64 size)
{
    EVP_DigestUpdate(c_->md, data, size_t(size));
}

QByteArray Sha256::hexDigest()
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(c_->md, out, &n);
    return QByteArray(reinterpret_cast<const char*>(out), int(n)).toHex();
}

} // namespace net
