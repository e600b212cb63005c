#pragma once
// A small HTTPS server on 127.0.0.1 for the updater's tests and benchmark: a key and a
// self-signed certificate made when it starts, and a table of paths with the answer each gets.
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qbtest {

class HttpsServer
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;       // or
        QString file;          // a file sent in blocks
        QByteArray location;   // a Location header (redirects)
        qint64 length = -1;    // Content-Length sent when not the body's own length
        qint64 cutAt = -1;     // the connection is closed cleanly after this many body bytes
        bool abortCut = false; // ... or dropped without a TLS close (a server that stops)
        bool noLength = false; // no Content-Length: the body ends with the connection
        // A server that is slow or stalls: nothing is sent until this long after the request,
        // the body comes at this rate, and after this many body bytes nothing more comes.
        // Each hold ends when the server stops.
        int headerDelayMs = 0;
        int bytesPerSecond = 0;
        qint64 stallAt = -1;
    };

    // The certificate is written to <folder>/ca.pem.
    explicit HttpsServer(const QString& folder);
    ~HttpsServer();
    bool start();
    void stop();

    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(port_); }
    QString caFile() const { return caFile_; }
    int port() const { return port_; }

    void route(const QByteArray& path, Route r);
    void clear();
    QList<QByteArray> requests() const; // the paths asked for, in order

private:
    void serve();
    void answer(int fd);
    bool stopping(int waitMs) const; // waits up to waitMs for stop()

    QString folder_, caFile_;
    int port_ = 0, listen_ = -1, wake_[2] = {-1, -1};
    void* ctx_ = nullptr; // SSL_CTX
    std::thread thread_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::vector<std::pair<QByteArray, Route>> routes_;
    QList<QByteArray> requests_;
};

} // namespace qbtest
