// A slow, stalled or oversized answer ends in its box within its deadline, and the user can
// leave a transfer at any time; in each case the old program is left as it was.
#include "updater/clsUPQLM.h"
#include "updater/frmQLM.h"
#include "updater/tests/updater_fixture.h"

#include "platform/net/wininet.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace upqlm;
using Route = qbtest::HttpsServer::Route;

namespace {

Route body(const QByteArray& data)
{
    Route r;
    r.body = data;
    return r;
}

// Runs `act` once from the event loop as soon as `ready` holds (checked every 20 ms).
class WhenReady : public QObject
{
public:
    WhenReady(std::function<bool()> ready, std::function<void()> act)
        : ready_(std::move(ready)), act_(std::move(act))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (done_ || !ready_())
                return;
            done_ = true;
            act_();
        });
        timer_.start(20);
    }
    bool done() const { return done_; }

private:
    std::function<bool()> ready_;
    std::function<void()> act_;
    QTimer timer_;
    bool done_ = false;
};

} // namespace

TEST_F(UpdaterTest, RequestsEndAtTheirDeadlinesAndLimits)
{
    const QByteArray data(256 * 1024, 'x');
    Route stallHeaders = body(data);
    stallHeaders.headerDelayMs = 60000;
    Route trickle = body(data);
    trickle.bytesPerSecond = 1024;
    Route stallBody = body(data);
    stallBody.stallAt = 16 * 1024;
    Route noLength = body(QByteArray(4 << 20, 'y'));
    noLength.noLength = true;
    Route claimsMore = body(data);
    claimsMore.length = 10ll << 30;
    claimsMore.cutAt = 0;
    const struct
    {
        const char* name;
        Route route;
        qint64 maxBytes;
        int cancelAfterMs; // the caller's hook cancels after this long; 0: never
        bool opens;        // the headers come
        bool ok;
    } cases[] = {
        {"full speed", body(data), data.size(), 0, true, true},
        {"stall before the headers", stallHeaders, -1, 0, false, false},
        {"trickle", trickle, -1, 0, true, false},
        {"stall in the body", stallBody, -1, 0, true, false},
        {"no length, past the limit", noLength, 64 * 1024, 0, true, false},
        {"length past the limit", claimsMore, 64 * 1024, 0, false, false},
        {"cancelled before the headers", stallHeaders, -1, 300, false, false},
        {"cancelled in the body", stallBody, -1, 300, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->route("/ZeziDO/f", c.route);
        net::InternetOptions o;
        o.caFile = server->caFile();
        o.firstByteMs = 1000;
        o.windowMs = 1000;
        o.maxBytes = c.maxBytes;
        QElapsedTimer clock;
        int calls = 0;
        int longestGap = 0;
        QElapsedTimer gap;
        o.waiting = [&] {
            if (calls++ > 0)
                longestGap = std::max<int>(longestGap, int(gap.elapsed()));
            gap.start();
            return c.cancelAfterMs == 0 || clock.elapsed() < c.cancelAfterMs;
        };
        const net::Internet session("test", o);
        clock.start();
        auto r = net::UrlRequest::Open(session, server->baseUrl() + "/ZeziDO/f");
        ASSERT_EQ(bool(r), c.opens);
        qint64 total = 0;
        bool ok = false;
        if (r) {
            QByteArray buffer(64 * 1024, Qt::Uninitialized);
            for (;;) {
                qint64 n = 0;
                if (!r->ReadFile(buffer.data(), buffer.size(), n))
                    break;
                if (n == 0) {
                    ok = true;
                    break;
                }
                total += n;
            }
            EXPECT_EQ(r->Cancelled(), c.cancelAfterMs > 0);
        }
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(total, data.size());
        if (c.maxBytes >= 0)
            EXPECT_LE(total, c.maxBytes);
        EXPECT_LT(clock.elapsed(), c.cancelAfterMs ? c.cancelAfterMs + 500 : 4000);
        // While it waits the caller's hook runs, often enough for a window to answer.
        if (!c.ok && c.name != std::string("length past the limit") &&
            c.name != std::string("no length, past the limit")) {
            EXPECT_GT(calls, 10);
            EXPECT_LT(longestGap, 250);
        }
    }
}

TEST_F(UpdaterTest, SlowStalledOrOversizedAnswersEndInTheirBox)
{
    const QByteArray package = makePackage(256 * 1024);
    QByteArray longList = win::ToCp936("[升级]\r\nQuilmoTK=" + entry("1.0.0.1", package) + "\r\n");
    longList += "; " + QByteArray(2 << 20, '#') + "\r\n";
    Route stallHeaders = body(package);
    stallHeaders.headerDelayMs = 60000;
    Route trickle = body(package);
    trickle.bytesPerSecond = 1024;
    Route stallBody = body(package);
    stallBody.stallAt = 100 * 1024;
    Route noLength = body(package + QByteArray(4 << 20, '#'));
    noLength.noLength = true;
    Route claimsMore = body(package);
    claimsMore.length = 10ll << 30;
    const struct
    {
        const char* name;
        std::optional<Route> list; // nothing: the list that offers the package
        Route package;
        QString caption, box;    // box empty: the check ends it
        QString listedSize = {}; // the size the list gives, when not the package's own
    } cases[] = {
        {"list: stall before the headers", stallHeaders, body(package), kNoList, {}},
        {"list: larger than a list", body(longList), body(package), kNoList, {}},
        {"package: stall before the headers", {}, stallHeaders, kUpdate, kFailed},
        {"package: trickle", {}, trickle, kUpdate, kFailed},
        {"package: stall in the body", {}, stallBody, kUpdate, kFailed},
        {"package: past its size, no length", {}, noLength, kUpdate, kFailed},
        {"package: length past its size", {}, claimsMore, kUpdate, kFailed},
        // A package larger than any disk is never asked for.
        {"package: no room for it", {}, body(package), kUpdate, kFailed, "1125899906842624"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = runOldProgram();
        if (c.list) {
            server->route("/ZeziDO/UPQLM.TXT", *c.list);
        } else if (!c.listedSize.isEmpty()) {
            publishList("1.0.0.1," + c.listedSize + "," + QString::fromLatin1(sha256(package)));
        } else {
            publishList(entry("1.0.0.1", package));
        }
        server->route("/ZeziDO/QuilmoTK.EXE", c.package);
        // The window answers throughout: the event loop keeps running while the network waits.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(100);
        QElapsedTimer clock;
        clock.start();

        frmQLM w;
        w.UPQLM().setDeadlines(shortDeadlines());
        bool checkingShown = false;
        WhenReady watch([&] { return ticks > 0; },
                        [&] { checkingShown = w.isVisible() && w.XPButton1(0)->Caption() == kChecking; });
        ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
        EXPECT_EQ(w.XPButton1(0)->Caption(), c.caption);
        if (c.list && clock.elapsed() > 1000) {
            EXPECT_TRUE(checkingShown);
        }
        if (!c.box.isEmpty()) {
            forms::script::QueueOk();
            QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
            ASSERT_EQ(forms::script::History().size(), 1);
            EXPECT_EQ(forms::script::Last().prompt, c.box);
            EXPECT_FALSE(w.isVisible());
        }
        EXPECT_LT(clock.elapsed(), 6000);
        if (clock.elapsed() > 1000) {
            EXPECT_GT(ticks, clock.elapsed() / 100 / 2);
        }
        EXPECT_EQ(server->requests().contains("/ZeziDO/QuilmoTK.EXE"),
                  !c.box.isEmpty() && c.listedSize.isEmpty());
        expectNothingChanged(before);
        endProgram();
    }
}

TEST_F(UpdaterTest, CancelStopsTheTransferAtOnce)
{
    const QByteArray before = runOldProgram();
    publishSlowPackage();
    frmQLM w;
    ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
    ASSERT_EQ(w.XPButton1(0)->Caption(), kUpdate);
    QElapsedTimer sinceClick;
    QString cancelCaption;
    int barShown = -1;
    WhenReady click([&] { return !partFiles().isEmpty() && w.upProBar1->Value() > 0; },
                    [&] {
                        controls::XPButton* cancel = w.XPButton1(1);
                        cancelCaption = cancel->Caption();
                        barShown = w.upProBar1->Visible() && cancel->isVisible() &&
                                   !cancel->geometry().intersects(w.upProBar1->geometry());
                        sinceClick.start();
                        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
                    });
    forms::script::QueueOk();
    QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
    ASSERT_TRUE(click.done());
    EXPECT_LT(sinceClick.elapsed(), 500);
    EXPECT_EQ(cancelCaption, kCancelCaption);
    EXPECT_EQ(barShown, 1);
    ASSERT_EQ(forms::script::History().size(), 1);
    EXPECT_EQ(forms::script::Last().prompt, kCancelled);
    EXPECT_FALSE(w.isVisible());
    expectNothingChanged(before);
}

TEST_F(UpdaterTest, ClosingTheWindowDuringTheTransferAsksThenCancels)
{
    const QByteArray before = runOldProgram();
    publishSlowPackage();
    frmQLM w;
    ASSERT_TRUE(w.Form_Load("QuilmoTK.EXE"));
    // The first close is answered 否 and the download goes on; the second 是.
    qint64 grownAfterNo = -1;
    int valueAtNo = -1;
    bool visibleAfterNo = false;
    QElapsedTimer sinceYes;
    std::unique_ptr<WhenReady> second;
    WhenReady first([&] { return w.upProBar1->Value() > 0; },
                    [&] {
                        forms::script::QueueExit();
                        valueAtNo = w.upProBar1->Value();
                        w.windowHandle()->close(); // as the window manager asks it
                        visibleAfterNo = w.isVisible();
                        second = std::make_unique<WhenReady>([&] { return w.upProBar1->Value() > valueAtNo; },
                                                             [&] {
                                                                 grownAfterNo = w.upProBar1->Value();
                                                                 forms::script::QueueOk(); // 是
                                                                 forms::script::QueueOk(); // the box
                                                                 sinceYes.start();
                                                                 w.windowHandle()->close();
                                                             });
                    });
    QTest::mouseClick(w.XPButton1(0), Qt::LeftButton);
    ASSERT_TRUE(second && second->done());
    EXPECT_TRUE(visibleAfterNo);
    EXPECT_GT(grownAfterNo, valueAtNo);
    EXPECT_LT(sinceYes.elapsed(), 500);
    const QList<forms::script::Shown> shown = forms::script::History();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].prompt, kAskCancel);
    EXPECT_EQ(shown[1].prompt, kAskCancel);
    EXPECT_EQ(shown[2].prompt, kCancelled);
    EXPECT_FALSE(w.isVisible());
    expectNothingChanged(before);
}

TEST_F(UpdaterTest, LeavingTheCheckEndsItAtOnce)
{
    installProgram({1, 0, 0, 0});
    Route stall = body("[升级]\r\nQuilmoTK=1.0.0.1\r\n");
    stall.headerDelayMs = 60000;
    server->route("/ZeziDO/UPQLM.TXT", stall);
    const struct
    {
        const char* name;
        bool byClose;
    } cases[] = {{"退出", false}, {"closed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmQLM w;
        QElapsedTimer sinceLeft;
        WhenReady leave([&] { return w.isVisible(); },
                        [&] {
                            sinceLeft.start();
                            if (c.byClose) {
                                w.windowHandle()->close();
                            } else {
                                controls::XPButton* exit = w.XPButton1(1);
                                QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
                            }
                        });
        EXPECT_FALSE(w.Form_Load("QuilmoTK.EXE"));
        ASSERT_TRUE(leave.done());
        EXPECT_LT(sinceLeft.elapsed(), 500);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(partFiles(), QStringList());
    }
    EXPECT_TRUE(forms::script::History().isEmpty());
}
