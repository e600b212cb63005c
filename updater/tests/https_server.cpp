#include "updater/tests/https_server.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qbtest {

namespace {

bool addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool sendAll(SSL* ssl, const char* p, qint64 n)
{
    while (n > 0) {
        const int w = SSL_write(ssl, p, int(std::min<qint64>(n, 1 << 20)));
        if (w <= 0)
            return false;
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

HttpsServer::HttpsServer(const QString& folder) : folder_(folder), caFile_(folder + "/ca.pem") {}

HttpsServer::~HttpsServer()
{
    stop();
}

bool HttpsServer::start()
{
    std::signal(SIGPIPE, SIG_IGN); // a client that goes away mid-answer
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert)
        return false;
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(::getpid()));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_set_pubkey(cert, key);
    bool ok = addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1") &&
              addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
              X509_sign(cert, key, EVP_sha256()) > 0;
    if (ok) {
        FILE* f = std::fopen(QFile::encodeName(caFile_).constData(), "w");
        ok = f && PEM_write_X509(f, cert) == 1;
        if (f)
            std::fclose(f);
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    ok = ok && ctx && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(ctx);
        return false;
    }
    ctx_ = ctx;

    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        return false;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
    return true;
}

void HttpsServer::stop()
{
    if (thread_.joinable()) {
        const char c = 0;
        [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
        thread_.join();
    }
    for (std::thread& t : connections_)
        t.join();
    connections_.clear();
    for (int* fd : {&listen_, &wake_[0], &wake_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    ctx_ = nullptr;
}

void HttpsServer::route(const QByteArray& path, Route r)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [p, old] : routes_)
        if (p == path) {
            old = std::move(r);
            return;
        }
    routes_.emplace_back(path, std::move(r));
}

void HttpsServer::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    routes_.clear();
    requests_.clear();
}

QList<QByteArray> HttpsServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool HttpsServer::stopping(int waitMs) const
{
    // serve() leaves the wake-up byte in the pipe, so that every hold sees it.
    pollfd fd{wake_[0], POLLIN, 0};
    return ::poll(&fd, 1, waitMs) > 0;
}

void HttpsServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            connections_.emplace_back([this, fd] { answer(fd); });
    }
}

void HttpsServer::answer(int fd)
{
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    bool clean = true;
    if (SSL_accept(ssl) == 1) {
        QByteArray request;
        char buf[4096];
        while (!request.contains("\r\n\r\n") && request.size() < 65536) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0)
                break;
            request.append(buf, n);
        }
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QByteArray path = words.size() >= 2 ? words[1] : QByteArray();
        Route r;
        r.status = 404;
        r.body = "Not Found";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_ << path;
            for (const auto& [p, route] : routes_)
                if (p == path)
                    r = route;
        }
        QFile file(r.file);
        const qint64 size =
            r.file.isEmpty() ? r.body.size() : (file.open(QIODevice::ReadOnly) ? file.size() : 0);
        const char* reason = r.status == 200   ? "OK"
                             : r.status == 404 ? "Not Found"
                             : r.status == 302 ? "Found"
                                               : "Error";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason + "\r\n";
        if (!r.noLength)
            head += "Content-Length: " + QByteArray::number(r.length >= 0 ? r.length : size) + "\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        head += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        if (r.headerDelayMs > 0 && stopping(r.headerDelayMs))
            head.clear();
        if (!head.isEmpty() && sendAll(ssl, head.constData(), head.size())) {
            const qint64 limit = r.cutAt >= 0 ? std::min(r.cutAt, size) : size;
            // A trickle goes out in pieces of a tenth of a second's worth.
            const qint64 piece = r.bytesPerSecond > 0 ? std::max(1, r.bytesPerSecond / 10) : (1 << 18);
            qint64 sent = 0;
            QByteArray block(1 << 18, Qt::Uninitialized);
            while (sent < limit) {
                if (sent == r.stallAt) {
                    stopping(60000);
                    break;
                }
                qint64 want = std::min<qint64>(limit - sent, piece);
                if (r.stallAt > sent)
                    want = std::min(want, r.stallAt - sent);
                if (r.bytesPerSecond > 0 && sent > 0 && stopping(100))
                    break;
                const qint64 n = r.file.isEmpty() ? want : file.read(block.data(), want);
                if (n <= 0)
                    break;
                const char* p = r.file.isEmpty() ? r.body.constData() + sent : block.constData();
                if (!sendAll(ssl, p, n))
                    break;
                sent += n;
            }
            clean = !(r.cutAt >= 0 && r.abortCut);
        }
    }
    if (clean) {
        SSL_shutdown(ssl);
    } else {
        linger l{1, 0}; // a reset, no TLS close
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    SSL_free(ssl);
    ::close(fd);
}

} // namespace qbtest
