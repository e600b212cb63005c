#pragma once
// The WinINet calls the updater makes (InternetOpen, InternetOpenUrl, HttpQueryInfo,
// InternetReadFile, InternetCloseHandle), over libcurl. Only HTTPS is spoken, the peer's
// certificate is always checked and redirects are never followed. A request never waits
// without a deadline, and the caller's `waiting` hook runs while it waits, so that a window
// keeps answering and can cancel it.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace net {

struct InternetOptions
{
    QString caFile; // trusted certificates (PEM); empty: the system's store
    // Connecting, the TLS handshake and the response's headers together.
    int firstByteMs = 15000;
    // A body that brings fewer than minBytesPerSecond × windowMs in any window of windowMs
    // fails: a stall or a trickle that no real network is as slow as.
    qint64 minBytesPerSecond = 4096;
    int windowMs = 30000;
    int totalMs = 0;      // the whole request; 0: no limit but the two above
    qint64 maxBytes = -1; // a longer body fails as soon as it passes this; -1: any length
    // Runs at least every kWaitStepMs while the request waits for the network; returning
    // false cancels the request at once.
    std::function<bool()> waiting;
    static constexpr int kWaitStepMs = 20;
};

// InternetOpen: the agent and the settings every request of the session shares.
class Internet
{
public:
    explicit Internet(const QString& agent, InternetOptions options = {});
    const QString& agent() const { return agent_; }
    const InternetOptions& options() const { return options_; }

private:
    QString agent_;
    InternetOptions options_;
};

// A request handle (hUrl); closing it is dropping it.
class UrlRequest
{
public:
    ~UrlRequest();
    UrlRequest(const UrlRequest&) = delete;
    UrlRequest& operator=(const UrlRequest&) = delete;

    // InternetOpenUrl, always from the server: returns once the response's headers are in, or
    // nothing (with the reason in `error`) when no response came.
    static std::unique_ptr<UrlRequest> Open(const Internet& session, const QString& url,
                                            QString* error = nullptr);

    int StatusCode() const;
    // HTTP_QUERY_RAW_HEADERS: the status line and each header, each ending with a zero byte.
    QByteArray RawHeaders() const;
    // InternetReadFile: up to `size` bytes. `read` = 0 with true is the end of the transfer as
    // the transfer reports it (a short read is not the end); false on a failure (Error()).
    bool ReadFile(char* buffer, qint64 size, qint64& read);
    QString Error() const;
    // The request ended because `waiting` returned false.
    bool Cancelled() const;

    struct State;

private:
    explicit UrlRequest(std::unique_ptr<State> s);
    std::unique_ptr<State> s_;
};

} // namespace net
