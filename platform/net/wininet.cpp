#include "platform/net/wininet.h"

#include <curl/curl.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace net {

namespace {

// Past this much unread data the transfer pauses until the reader catches up.
constexpr qsizetype kMaxBuffered = 8 << 20;

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct UrlRequest::State
{
    InternetOptions options;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    bool attached = false;
    QByteArray headers; // raw headers of the final response, zero-separated
    bool headersDone = false;
    QByteArray data;
    qsizetype pos = 0;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool cancelled = false;
    qint64 received = 0;     // body bytes so far
    QElapsedTimer clock;     // since the request was made
    qint64 windowStart = -1; // clock time the current progress window began
    qint64 windowBytes = 0;  // body bytes in it

    ~State()
    {
        if (attached)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }

    qsizetype buffered() const { return data.size() - pos; }

    static size_t onHeader(char* p, size_t size, size_t n, void* self)
    {
        auto* s = static_cast<State*>(self);
        QByteArray line(p, qsizetype(size * n));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/")) { // a new response (after an interim 1xx one)
            s->headers.clear();
            s->headersDone = false;
        }
        if (line.isEmpty()) {
            long code = 0;
            curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &code);
            s->headersDone = code >= 200;
        } else {
            // A body announced larger than allowed is not waited for.
            static constexpr char kLength[] = "content-length:";
            if (s->options.maxBytes >= 0 && line.size() > qsizetype(sizeof kLength) &&
                line.first(sizeof kLength - 1).toLower() == kLength &&
                line.mid(sizeof kLength - 1).trimmed().toLongLong() > s->options.maxBytes) {
                s->setError("the answer is larger than allowed");
                return 0;
            }
            s->headers += line;
            s->headers += '\0';
        }
        return size * n;
    }

    static size_t onData(char* p, size_t size, size_t count, void* self)
    {
        auto* s = static_cast<State*>(self);
        s->headersDone = true;
        const qint64 n = qint64(size * count);
        if (s->options.maxBytes >= 0 && s->received + n > s->options.maxBytes) {
            s->setError("the answer is larger than allowed");
            return 0;
        }
        if (s->buffered() >= kMaxBuffered) {
            s->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (s->pos > 0 && s->pos >= s->data.size() / 2) {
            s->data.remove(0, s->pos);
            s->pos = 0;
        }
        s->data.append(p, qsizetype(n));
        s->received += n;
        s->windowBytes += n;
        return size_t(n);
    }

    void setError(const char* what) { std::snprintf(errorBuffer, sizeof errorBuffer, "%s", what); }

    // Ends the request here and now: the connection is dropped.
    void end(CURLcode code, const char* what)
    {
        if (done)
            return;
        setError(what);
        done = true;
        result = code;
        if (attached) {
            curl_multi_remove_handle(multi, easy);
            attached = false;
        }
    }

    // The deadlines and the caller's hook; false once the request has ended.
    bool keepWaiting()
    {
        const qint64 now = clock.elapsed();
        if (!headersDone && now > options.firstByteMs) {
            end(CURLE_OPERATION_TIMEDOUT, "no answer in time");
        } else if (options.totalMs > 0 && now > options.totalMs) {
            end(CURLE_OPERATION_TIMEDOUT, "the transfer took too long");
        } else if (headersDone) {
            if (windowStart < 0) {
                windowStart = now;
                windowBytes = 0;
            } else if (now - windowStart >= options.windowMs) {
                if (windowBytes * 1000 < options.minBytesPerSecond * (now - windowStart)) {
                    end(CURLE_OPERATION_TIMEDOUT, "the transfer is too slow");
                } else {
                    windowStart = now;
                    windowBytes = 0;
                }
            }
        }
        if (!done && options.waiting && !options.waiting()) {
            cancelled = true;
            end(CURLE_ABORTED_BY_CALLBACK, "cancelled");
        }
        return !done;
    }

    // Lets the transfer run a step, waiting at most `waitMs` for the network.
    void step(int waitMs)
    {
        if (done)
            return;
        if (paused && buffered() < kMaxBuffered / 2) {
            paused = false;
            windowStart = -1; // the reader held the transfer back, not the network
            curl_easy_pause(easy, CURLPAUSE_CONT);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg == CURLMSG_DONE) {
                done = true;
                result = m->data.result;
            }
        }
        if (!done && running && waitMs > 0 && !(paused && buffered() < kMaxBuffered / 2))
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }
};

Internet::Internet(const QString& agent, InternetOptions options)
    : agent_(agent), options_(std::move(options))
{
    globalInit();
}

UrlRequest::UrlRequest(std::unique_ptr<State> s) : s_(std::move(s)) {}
UrlRequest::~UrlRequest() = default;

std::unique_ptr<UrlRequest> UrlRequest::Open(const Internet& session, const QString& url, QString* error)
{
    globalInit();
    auto s = std::make_unique<State>();
    s->options = session.options();
    s->clock.start();
    s->easy = curl_easy_init();
    s->multi = curl_multi_init();
    if (!s->easy || !s->multi) {
        if (error)
            *error = QStringLiteral("curl init");
        return nullptr;
    }
    const QByteArray u = url.toUtf8(), agent = session.agent().toUtf8(),
                     ca = session.options().caFile.toLocal8Bit();
    CURL* e = s->easy;
    curl_easy_setopt(e, CURLOPT_URL, u.constData());
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, s->options.firstByteMs)));
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &State::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &State::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());
    // INTERNET_FLAG_RELOAD: never an answer from a cache on the way.
    curl_slist* extra = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, extra);
    s->attached = curl_multi_add_handle(s->multi, e) == CURLM_OK;
    while (!s->headersDone && !s->done) {
        s->step(InternetOptions::kWaitStepMs);
        if (!s->headersDone)
            s->keepWaiting();
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(extra);
    if (!s->headersDone) {
        if (error)
            *error = QString::fromUtf8(s->errorBuffer[0] ? s->errorBuffer : curl_easy_strerror(s->result));
        return nullptr;
    }
    return std::unique_ptr<UrlRequest>(new UrlRequest(std::move(s)));
}

int UrlRequest::StatusCode() const
{
    long code = 0;
    curl_easy_getinfo(s_->easy, CURLINFO_RESPONSE_CODE, &code);
    return int(code);
}

QByteArray UrlRequest::RawHeaders() const
{
    return s_->headers;
}

bool UrlRequest::ReadFile(char* buffer, qint64 size, qint64& read)
{
    read = 0;
    while (s_->buffered() == 0 && !s_->done) {
        s_->step(InternetOptions::kWaitStepMs);
        if (s_->buffered() == 0)
            s_->keepWaiting();
    }
    if (s_->buffered() > 0) {
        read = std::min<qint64>(size, s_->buffered());
        std::memcpy(buffer, s_->data.constData() + s_->pos, size_t(read));
        s_->pos += read;
        if (s_->pos == s_->data.size()) {
            s_->data.truncate(0);
            s_->pos = 0;
        }
        return true;
    }
    return s_->result == CURLE_OK;
}

bool UrlRequest::Cancelled() const
{
    return s_->cancelled;
}

QString UrlRequest::Error() const
{
    if (s_->result == CURLE_OK)
        return {};
    return QString::fromUtf8(s_->errorBuffer[0] ? s_->errorBuffer : curl_easy_strerror(s_->result));
}

} // namespace net
