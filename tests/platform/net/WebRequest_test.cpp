// Requests against a real server on loopback: what arrives, what the limits refuse, and how
// results reach the main thread.
#include <gmock/gmock.h>

#include "NetFixture.h"

namespace ty::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using net::WebRequest;
using net::WebRequestOptions;
using namespace std::chrono_literals;

TEST_F(NetTest, AnyHttpStatusIsATransferAndOnly2xxIsOk) {
    net::WebResult ok = Fetch(server().Url("/ok"));
    EXPECT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "hello");
    // The server sends this header as X-Agent, but it is looked up in lower case. TY_VERSION has
    // to be a string literal for the two strings to join.
    EXPECT_EQ(ok.headers["x-agent"], "Truckyard/" TY_VERSION);
    EXPECT_EQ(ok.error, "");

    net::WebResult fail = Fetch(server().Url("/fail"));
    // A 500 still counts as transferred and keeps its body; only ok() turns false. Callers
    // therefore need ok(), not transferred, to tell success from an HTTP error.
    EXPECT_TRUE(fail.transferred);
    EXPECT_FALSE(fail.ok());
    EXPECT_EQ(fail.status, 500);
    EXPECT_EQ(fail.body, "boom");
}

TEST_F(NetTest, PostCarriesItsBodyAndHeaders) {
    WebRequestOptions o;
    o.method = "POST";
    o.url = server().Url("/ok");
    o.headers = {{"X-Probe", "p1"}};
    o.body = std::string(5000, 'z');  // over curl's "Expect: 100-continue" size
    net::WebResult r = Fetch(o);
    ASSERT_TRUE(r.ok()) << r.error;
    // The server echoes agent, probe header and body in one string, so this comparison also shows
    // that all 5000 body bytes arrived.
    EXPECT_EQ(r.body, "POST Truckyard/" TY_VERSION " p1 " + o.body);
}

TEST_F(NetTest, FailuresNameTheirReasonAndCarryNoBody) {
    struct Case {
        std::string url;
        size_t cap;
        std::string error;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/", 2u << 20, "connect"},
        {server().Url("/to/http"), 2u << 20, "redirect refused: only https, or http to a loopback address"},
        {server().Url("/to/file"), 2u << 20, "redirect refused: only https, or http to a loopback address"},
        {server().Url("/chain/4"), 2u << 20, "refused: more than 3 redirects"},
        {server().Url("/big"), 2u << 20, "body over the 2097152-byte cap"},
        {server().Url("/ok"), 3, "body over the 3-byte cap"},
    };
    // Two rows sit just past a limit: /chain/4 needs four redirects where three are allowed, and
    // /big sends 2097153 bytes against a cap of 2097152.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequestOptions o;
        o.url = c.url;
        o.maxBytes = c.cap;
        net::WebResult r = Fetch(o);
        EXPECT_FALSE(r.transferred);
        EXPECT_THAT(r.error, HasSubstr(c.error));
        // The body stays empty even where the server did send one, as with the 3-byte cap on
        // "hello": a caller never sees a partial body.
        EXPECT_EQ(r.body, "");
    }
}

TEST_F(NetTest, ThreeRedirectsAreFollowedWithoutCookies) {
    // The path is /chain/3, 2, 1, 0, which is exactly three redirects. Each hop sets a cookie, so
    // nothing after "cookie=" means that none was sent back.
    net::WebResult r = Fetch(server().Url("/chain/3"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "end cookie=");
}

TEST_F(NetTest, CredentialsStayWithTheServerTheyWereMeantFor) {
    WebRequestOptions o;
    o.url = server().Url("/to/localhost");
    o.headers = {{"Authorization", "Bearer secret"}, {"X-Probe", "p2"}};
    // The redirect leads to the same server and port under another host name, which makes it
    // another origin: Authorization is dropped there while the ordinary X-Probe header goes along.
    net::WebResult moved = Fetch(o);
    ASSERT_TRUE(moved.ok()) << moved.error;
    EXPECT_EQ(moved.body, "auth= probe=p2");

    // Asked directly, the same options do deliver Authorization, so its absence above comes from
    // the redirect. Fetch takes its options by value, which lets o be used again.
    o.url = server().Url("/headers");
    EXPECT_EQ(Fetch(o).body, "auth=Bearer secret probe=p2");
}

TEST_F(NetTest, BodyExactlyAtTheCapArrives) {
    WebRequestOptions o;
    o.url = server().Url("/ok");
    // The cap is inclusive: "hello" is 5 bytes and passes a cap of 5.
    o.maxBytes = 5;
    EXPECT_EQ(Fetch(o).body, "hello");
}

TEST_F(NetTest, ATricklingServerRunsIntoTheSpeedOrTotalLimit) {
    struct Case {
        const char* name;
        net::WebLimits limits;
        const char* error;
    } cases[] = {
        // 10 bytes/s is under 100 bytes/s for a second.
        {"low speed", {5000ms, 30000ms, 100, 1s}, "Operation too slow"},
        // 10 bytes/s is fast enough, but the whole request may only take a second.
        {"total", {5000ms, 1000ms, 1, 30s}, "Operation timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits set here last until the fixture's TearDown puts the defaults back.
        WebRequest::SetLimitsForTests(c.limits);
        const auto start = std::chrono::steady_clock::now();
        net::WebResult r = Fetch(server().Url("/trickle"));
        // In each row the limit not under test is 30 seconds, so ending within 10 shows that the
        // intended one stopped the transfer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_FALSE(r.transferred);
        EXPECT_THAT(r.error, StartsWith("timed out: "));
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
}

TEST_F(NetTest, RefusedRequestsCompleteWithoutATransfer) {
    struct Case {
        // The rows fill the options in the order method, URL, headers, body and byte cap. In the
        // last row the line break inside the header value would otherwise start a second header.
        WebRequestOptions options;
        std::string error;
    } cases[] = {
        {{"GET", server().OutsideUrl("/ok"), {}, {}, 2u << 20}, "refused: only https, or http to a loopback address"},
        {{"GET", "file:///etc/passwd", {}, {}, 2u << 20}, "refused: only https, or http to a loopback address"},
        {{"GET", "not a url", {}, {}, 2u << 20}, "refused: not a valid absolute URL"},
        {{"PUT", server().Url("/ok"), {}, {}, 2u << 20}, "refused: the method must be GET or POST"},
        {{"GET", server().Url("/ok"), {{"X-A", "1\r\nX-B: 2"}}, {}, 2u << 20}, "refused: a malformed request header"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.options.url);
        auto request = WebRequest::Create(c.options);
        request->Send();
        // This is checked before any draining, so the count cannot be zero merely because a
        // transfer has already finished.
        EXPECT_EQ(WebRequest::InFlight(), 0);  // nothing was handed to the worker
        DrainUntil([&] { return request->isDone(); });
        EXPECT_FALSE(request->result().transferred);
        EXPECT_EQ(request->result().error, c.error);
    }
}

TEST(WebRequestUrls, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
    for (const char* ok : {"https://cdn.example.com/a.png", "http://127.0.0.1:8080/x", "http://127.9.8.7/",
                           "http://localhost:1/", "http://LOCALHOST/", "http://[::1]:80/", "http://127.1/",
                           "http://2130706433/"})
        EXPECT_EQ(WebRequest::CheckUrl(ok), "") << ok;
    for (const char* refused : {"http://example.com/", "http://127.0.0.1.example.com/", "http://128.0.0.1/",
                                "http://[::2]/", "http://localhost.example.com/", "http://0.0.0.0/", "ftp://127.0.0.1/",
                                "file:///etc/passwd", "gopher://127.0.0.1/", "//example.com/x", "https://", ""})
        EXPECT_NE(WebRequest::CheckUrl(refused), "") << refused;
}

TEST_F(NetTest, CallbacksRunOnTheMainThreadFromTheQueue) {
    bool called = false;
    auto request = WebRequest::Get(server().Url("/ok"));
    const auto mainThread = std::this_thread::get_id();
    // The lambda refers to locals of this test, so the test must not end before the callback has
    // run; the drain below waits for it.
    request->Send([&](const net::WebResult& r) {
        called = true;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_EQ(r.body, "hello");
    });
    EXPECT_EQ(WebRequest::InFlight(), 1);
    std::this_thread::sleep_for(200ms);  // the transfer is over by now, but nothing was drained
    EXPECT_FALSE(called);
    EXPECT_FALSE(request->isDone());
    // A request counts as in flight until its result has been delivered by a drain, not just until
    // the network part is over.
    EXPECT_EQ(WebRequest::InFlight(), 1);
    DrainUntil([&] { return called; });
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(WebRequest::InFlight(), 0);
}

TEST_F(NetTest, ADroppedRequestStillDeliversAndAnAbortedOneSaysSo) {
    std::string body;
    // The returned handle is gone at the end of this statement, so the request has to stay alive
    // without its caller for the callback to run.
    WebRequest::Get(server().Url("/ok"))->Send([&](const net::WebResult& r) { body = r.body; });
    DrainUntil([&] { return !body.empty(); });
    EXPECT_EQ(body, "hello");

    auto slow = WebRequest::Get(server().Url("/trickle"));
    slow->Send();
    // The server would trickle on for as long as the client stays, so the request cannot have
    // completed normally before the abort.
    slow->Abort();
    DrainUntil([&] { return slow->isDone(); });
    EXPECT_EQ(slow->result().error, "aborted");
}

TEST_F(NetTest, ShutdownCancelsEveryTransferAtOnceAndRefusesLaterOnes) {
    // One server serves the whole test program and its counter is never reset, so arrivals are
    // measured from the value at the start.
    const int before = server().trickling.load();
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(WebRequest::Get(server().Url("/trickle")));
        requests.back()->Send();
    }
    // Waiting until the server has received all three makes sure that Shutdown meets running
    // transfers and not requests that have yet to go out.
    DrainUntil([&] { return server().trickling.load() == before + 3; });
    EXPECT_EQ(WebRequest::InFlight(), 3);

    const auto start = std::chrono::steady_clock::now();
    WebRequest::Shutdown();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 1s);  // the layer's own budget is 100 ms; the benchmark report has the figure
    WebRequest::Shutdown();  // a second time is harmless

    // Shutdown returns without delivering the results; they still come through the main-thread
    // queue, so it must be drained before they are read.
    DrainUntil([&] { return WebRequest::InFlight() == 0; });
    for (auto& r : requests) EXPECT_THAT(r->result().error, StartsWith("cancelled"));

    auto late = WebRequest::Get(server().Url("/ok"));
    late->Send();
    // After Shutdown a request is refused at Send and never counts as in flight, yet it still
    // completes with an error, so code waiting for it does not hang.
    EXPECT_EQ(WebRequest::InFlight(), 0);
    DrainUntil([&] { return late->isDone(); });
    EXPECT_EQ(late->result().error, "cancelled: the network is shut down");
}

TEST_F(NetTest, AShutdownOutOfTimeLeavesTheWorkerBehindButStillEndsEveryRequest) {
    const int before = server().trickling.load();
    auto request = WebRequest::Get(server().Url("/trickle"));
    request->Send();
    DrainUntil([&] { return server().trickling.load() == before + 1; });
    // A budget of zero gives the worker no time to finish, while the server already holds its open
    // transfer. The request must end as cancelled all the same.
    WebRequest::Shutdown(0ms);
    DrainUntil([&] { return request->isDone(); });
    EXPECT_THAT(request->result().error, StartsWith("cancelled"));

    // A fresh worker serves the next request.
    WebRequest::ReopenForTests();
    EXPECT_EQ(Fetch(server().Url("/ok")).body, "hello");
}

}  // namespace
}  // namespace ty::test
