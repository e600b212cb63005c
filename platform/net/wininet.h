#pragma once
// The WinINet calls the updater makes (InternetOpen, InternetOpenUrl, HttpQueryInfo,
// InternetReadFile, InternetCloseHandle), over libcurl. Only HTTPS is spoken, the peer's
// certificate is always checked and redirects are never followed.
#include <QByteArray>
#include <QString>

#include <memory>

namespace net {

struct InternetOptions
{
    QString caFile;               // trusted certificates (PEM); empty: the system's store
    int connectTimeoutMs = 60000; // as WinINet's connect and receive time-outs
    int receiveTimeoutMs = 60000; // a transfer that stalls this long fails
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

    struct State;

private:
    explicit UrlRequest(std::unique_ptr<State> s);
    std::unique_ptr<State> s_;
};

} // namespace net
