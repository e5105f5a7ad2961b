/*
 * Runs dw::WebRequest against a real HTTP server inside the test process. A transfer runs on a
 * worker thread and posts its result to the runtime's main-thread queue; a call to step() drains
 * that queue, which completes the request, calls its callback and lets a waiting routine go on.
 * Tests therefore step frames until a condition holds, or deliberately hold back the step to
 * observe the state in between. The server counts its requests, which shows when a transfer is
 * under way or that none was made.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WebRequest.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// 9,437,184 bytes, more than a request accepts under its default options; the "too large" cases
// depend on that.
constexpr std::size_t kNineMiB = 9u * 1024u * 1024u;

// An HTTP server on 127.0.0.1 with the pages the tests fetch. "/slow" answers only when the test
// ends (or after 10 s), so a test never waits on it unless something failed to give up.
class LocalServer {
public:
    // Registers the pages first, then binds, then listens on a thread of its own. It returns only
    // once the server is running, so a test can fetch at once.
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello deepwake", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such promotion", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test can tell that its request has arrived while the
            // answer is still held back.
            ++slowHits_;
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 10s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kNineMiB, 'x'), "application/octet-stream");
        });
        // No length announced: the cap must be enforced while the body streams in.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // The provider is called again and again with the
                                                 // number of bytes sent so far. At 64 KiB a block,
                                                 // 144 blocks reach nine MiB, and the next call ends
                                                 // the body.
                                                 static const std::string block(64 * 1024, 'y');
                                                 if (offset >= kNineMiB) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        // Counts down to /hello, with one redirect more than the number in the path: /hop/2 goes
        // to /hop/1, /hop/0 and then /hello, which is three redirects.
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            res.set_redirect(left == 0 ? std::string("/hello")
                                       : "/hop/" + std::to_string(left - 1));
        });
        server_.set_logger(
            [this](const httplib::Request&, const httplib::Response&) { ++requests_; });

        // The system picks a free port, so test runs side by side don't collide. The port is known
        // before the thread starts, and url() can read it without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters: a held /slow handler is released first, since stopping and joining would
    // otherwise wait for it until its 10 s are over. The flag is set under the mutex so the
    // handler can't miss the change between testing it and going to sleep.
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] int slowHits() const { return slowHits_; }
    [[nodiscard]] int requests() const { return requests_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    // Atomic because the server's threads raise these counters while the test thread reads them.
    std::atomic<int> slowHits_{0};
    std::atomic<int> requests_{0};
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    // Binds a socket to port 0, which makes the system choose a free port, reads the choice back
    // with getsockname() and closes the socket. The socket never listens.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Waits for something another thread does, bounded far above what a local request needs.
template <class Condition>
bool waitFor(Condition condition) {
    const auto deadline = Clock::now() + 10s;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Steps frames until the condition holds (the transfer itself runs on its own thread).
template <class Condition>
bool stepUntil(dw::Runtime& runtime, Condition condition) {
    // The frame is stepped inside the condition, so at least one frame runs, and the condition is
    // looked at right after each one.
    return waitFor([&] {
        runtime.step(kFrame);
        return condition();
    });
}

// Members are destroyed in reverse order, so the runtime goes before the server. Keep server_
// declared first, so that it is still there while the runtime shuts down.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { dw::Log::setEcho(false); }

    dw::WebResponse fetch(const std::string& url, dw::WebRequestOptions options = {}) {
        // Starts the request and steps frames until it is done. The check is an EXPECT because a
        // gtest ASSERT can't be used in a function that returns a value; after a time-out the
        // response is still returned, and the caller's checks run on it.
        dw::WebRequest request = dw::WebRequest::get(runtime_, url, options);
        EXPECT_TRUE(stepUntil(runtime_, [&] { return request.done(); })) << url;
        return request.response();
    }

    LocalServer server_;
    dw::Runtime runtime_;
};

TEST_F(WebRequestTest, FetchesABody) {
    dw::WebResponse r = fetch(server_.url("/hello"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "hello deepwake");
    EXPECT_EQ(r.contentType, "text/plain");
    EXPECT_EQ(r.finalUrl, server_.url("/hello"));
}

TEST_F(WebRequestTest, FollowsAFewRedirects) {
    dw::WebResponse r = fetch(server_.url("/hop/2"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.finalUrl, server_.url("/hello"));

    // /hop/2 needs three redirects, so a limit of two fails on the last one, while the default
    // options above let all three through.
    dw::WebRequestOptions twoRedirects;
    twoRedirects.maxRedirects = 2;
    dw::WebResponse limited = fetch(server_.url("/hop/2"), twoRedirects);
    EXPECT_FALSE(limited.ok());
}

TEST_F(WebRequestTest, FailuresCarryAReason) {
    // The status is that of the last answer received, even when the request fails for another
    // reason: an oversized page still reports 200, and a redirect that isn't followed reports 302.
    struct Case {
        const char* path;
        long status;
        const char* reason;  // a part of the error text
    };
    const Case cases[] = {
        {"/missing", 404, "HTTP 404"},      {"/big", 200, "too large"},
        {"/big-chunked", 200, "too large"}, {"/to-file", 302, "file"},
        {"/loop", 302, "redirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dw::WebResponse r = fetch(server_.url(c.path));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // A body over the cap is dropped whole; callers never see the part that had already
        // arrived.
        if (std::string_view(c.reason) == "too large") {
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST_F(WebRequestTest, AnHttpsLinkNeverRedirectsToPlainHttp) {
    // No TLS server runs here, so the rule libcurl is given is what is checked.
    EXPECT_STREQ(dw::WebRequest::redirectSchemes("https://promo.example/a.png"), "https");
    EXPECT_STREQ(dw::WebRequest::redirectSchemes("HTTPS://promo.example/a.png"), "https");
    EXPECT_STREQ(dw::WebRequest::redirectSchemes("http://promo.example/a.png"), "http,https");
    // A plain http link may still be sent on to http.
    dw::WebResponse r = fetch(server_.url("/hop/1"));
    EXPECT_TRUE(r.ok()) << r.error;
}

TEST_F(WebRequestTest, GivesUpAfterTheTotalTimeOut) {
    dw::WebRequestOptions shortTimeOut;
    // Far shorter than the 10 s for which /slow holds its answer, so the time-out comes first. No
    // status line has arrived by then, hence the status 0.
    shortTimeOut.totalTimeout = 300ms;
    dw::WebResponse r = fetch(server_.url("/slow"), shortTimeOut);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(WebRequestTest, AClosedPortIsAFailure) {
    dw::WebResponse r = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/hello");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
}

TEST_F(WebRequestTest, OnlyWebLinksAreFetched) {
    const std::string port = std::to_string(server_.port());
    const std::string refused[] = {"file:///etc/passwd",
                                   "FILE:///etc/hosts",
                                   "ftp://127.0.0.1:" + port + "/x",
                                   "127.0.0.1:" + port + "/hello",
                                   "gopher://127.0.0.1:" + port + "/",
                                   ""};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        dw::WebRequest request = dw::WebRequest::get(runtime_, url);
        EXPECT_FALSE(request.done()) << "even a refusal arrives through the main-thread queue";
        // One frame is enough, as a refusal needs no transfer to finish first.
        runtime_.step(kFrame);
        ASSERT_TRUE(request.done());
        EXPECT_NE(request.response().error.find("only http and https"), std::string::npos)
            << request.response().error;
    }
    // Several refused links carry the port of the running server, so a link that slipped through
    // as plain HTTP would show up in this count.
    EXPECT_EQ(server_.requests(), 0);
}

TEST_F(WebRequestTest, TheResultArrivesAtTheStartOfAFrameOnTheMainThread) {
    // Plain variables are enough here because the callback runs on the thread that calls step(),
    // which is this one.
    int calls = 0;
    std::thread::id calledOn;
    std::string body;
    dw::WebRequest request =
        dw::WebRequest::get(runtime_, server_.url("/hello"), {}, [&](const dw::WebResponse& r) {
            ++calls;
            calledOn = std::this_thread::get_id();
            body.assign(r.body.begin(), r.body.end());
        });
    // The worker has finished and posted; nothing is handed over until a frame drains the queue.
    ASSERT_TRUE(waitFor([&] { return !runtime_.mainThreadQueue().empty(); }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request.done());

    runtime_.step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(body, "hello deepwake");
    EXPECT_TRUE(request.done());

    // A second frame shows that the callback is not repeated.
    runtime_.step(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, WorkOnTheBodyRunsOnTheWorkerAndMayFailTheRequest) {
    std::atomic<int> calls{0};
    std::thread::id workedOn;
    dw::WebRequestOptions options;
    // Runs on the worker before the result is posted, so the body it writes is the one the main
    // thread receives. It writes variables of this test, which are read only after fetch() has
    // returned.
    options.afterTransfer = [&](dw::WebResponse& r) {
        ++calls;
        workedOn = std::this_thread::get_id();
        r.body.assign({'o', 'k'});
    };
    dw::WebResponse r = fetch(server_.url("/hello"), options);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "ok");
    EXPECT_NE(workedOn, std::this_thread::get_id());

    // Not called for a failed transfer; an error it sets, or an exception, fails the request.
    EXPECT_FALSE(fetch(server_.url("/missing"), options).ok());
    // Still 1 from the first fetch: the 404 did not reach the function.
    EXPECT_EQ(calls, 1);
    options.afterTransfer = [](dw::WebResponse& r) { r.error = "not a feed"; };
    EXPECT_EQ(fetch(server_.url("/hello"), options).error, "not a feed");
    options.afterTransfer = [](dw::WebResponse&) { throw std::runtime_error("bad bytes"); };
    EXPECT_NE(fetch(server_.url("/hello"), options).error.find("bad bytes"), std::string::npos);
}

// Fetches its links one at a time, in order, as the promotion download does.
class Fetcher : public dw::Component {
public:
    std::vector<std::string> links;
    std::vector<dw::WebResponse> responses;
    bool finished = false;

    void start() override { startRoutine(fetchAll(), "fetchAll"); }

    // Each co_await suspends the routine until that response is in, so responses has the order of
    // links. A failed response is stored like any other and doesn't end the loop. The loop holds a
    // reference into links across the wait, so links must not change while the routine runs.
    dw::Routine fetchAll() {
        for (const std::string& link : links)
            responses.push_back(co_await dw::webGet(runtime(), link));
        finished = true;
    }
};

TEST_F(WebRequestTest, ARoutineAwaitsEachResponseInTurn) {
    auto& fetcher = runtime_.createObject("Fetcher").addComponent<Fetcher>();
    // Set after addComponent() but before the first step; the test relies on start() not running
    // until a frame does.
    fetcher.links = {server_.url("/hello"), server_.url("/missing"), server_.url("/hello")};
    ASSERT_TRUE(stepUntil(runtime_, [&] { return fetcher.finished; }));
    ASSERT_EQ(fetcher.responses.size(), 3u);
    EXPECT_TRUE(fetcher.responses[0].ok());
    EXPECT_EQ(fetcher.responses[1].error, "HTTP 404");
    EXPECT_EQ(std::string(fetcher.responses[2].body.begin(), fetcher.responses[2].body.end()),
              "hello deepwake");
}

TEST_F(WebRequestTest, DestroyingTheAwaitingObjectStopsTheTransfer) {
    dw::SceneObject& object = runtime_.createObject("Fetcher");
    auto& fetcher = object.addComponent<Fetcher>();
    fetcher.links = {server_.url("/slow")};
    // Waits until the server holds the request, so that what is destroyed below is a transfer
    // truly in progress.
    ASSERT_TRUE(stepUntil(runtime_, [&] { return server_.slowHits() == 1; }));

    // The server holds the answer for 10 s; the end of the routine must not wait for it.
    const auto before = Clock::now();
    runtime_.destroy(object);
    runtime_.step(kFrame);
    // Half of the server's 10 s: a runtime that waited for the answer would clearly exceed it,
    // while a slow machine has room to spare.
    EXPECT_LT(Clock::now() - before, 5s);
    runtime_.step(kFrame);
    EXPECT_EQ(runtime_.find("Fetcher"), nullptr);
}

// Awaits a request it keeps, so another part of the game can cancel it.
class Waiter : public dw::Component {
public:
    // Must be assigned before the first frame, because start() begins to await it.
    dw::WebRequest request;
    std::optional<dw::WebResponse> response;

    void start() override { startRoutine(waitForIt(), "waitForIt"); }
    // The optional stays empty until the routine resumes, which is how the test tells a resumed
    // routine from one still waiting.
    dw::Routine waitForIt() { response = co_await request; }
};

TEST_F(WebRequestTest, CancelStopsAtOnceAndResumesTheWaitingRoutine) {
    auto& waiter = runtime_.createObject("Waiter").addComponent<Waiter>();
    bool called = false;
    waiter.request = dw::WebRequest::get(runtime_, server_.url("/slow"), {},
                                         [&](const dw::WebResponse&) { called = true; });
    ASSERT_TRUE(stepUntil(runtime_, [&] { return server_.slowHits() == 1; }));

    const auto before = Clock::now();
    // Completes the request on the spot, with no frame in between: done() and the error can be
    // read right away. The waiting routine resumes in the next frame, and the completion callback
    // is not called.
    waiter.request.cancel();
    EXPECT_LT(Clock::now() - before, 5s);
    EXPECT_TRUE(waiter.request.done());
    EXPECT_EQ(waiter.request.response().error, "cancelled");

    runtime_.step(kFrame);
    ASSERT_TRUE(waiter.response.has_value());
    EXPECT_EQ(waiter.response->error, "cancelled");
    EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, ARequestMayOutliveItsRuntime) {
    // A runtime of its own, so that the test can destroy it while the fixture's server keeps
    // running.
    auto runtime = std::make_unique<dw::Runtime>();
    bool called = false;
    auto onComplete = [&](const dw::WebResponse&) { called = true; };
    // One finished with its result waiting in the queue, one still on the wire.
    dw::WebRequest finished = dw::WebRequest::get(*runtime, server_.url("/hello"), {}, onComplete);
    // Waits without stepping, since a frame would deliver the result and leave nothing in the
    // queue.
    ASSERT_TRUE(waitFor([&] { return !runtime->mainThreadQueue().empty(); }));
    dw::WebRequest inFlight = dw::WebRequest::get(*runtime, server_.url("/slow"), {}, onComplete);
    ASSERT_TRUE(waitFor([&] { return server_.slowHits() == 1; }));

    // Neither request completes through the shutdown: the queued result is dropped, the running
    // transfer is abandoned, and no callback runs.
    runtime.reset();
    EXPECT_FALSE(finished.done());
    EXPECT_FALSE(inFlight.done());
    // Letting go of the handles after the runtime is gone must work too, so they are emptied here,
    // before the last check on the callback.
    finished = {};
    inFlight = {};
    EXPECT_FALSE(called);
}

TEST_F(WebRequestTest, AwaitingOutsideARoutineDoesNotHang) {
    dw::Log::clear();
    dw::WebRequest request = dw::WebRequest::get(runtime_, server_.url("/hello"));
    // Drives the awaiter by hand, in the order in which co_await would call it: await_ready,
    // await_suspend, await_resume.
    dw::WebRequest::Awaiter awaiter = request.wait();
    ASSERT_FALSE(awaiter.await_ready()) << "no frame has run yet";
    // The no-op coroutine is not a dw::Routine, so nothing could resume it later. Returning false
    // from await_suspend means the caller is not suspended and carries on at once, and
    // await_resume then has to give a failed response.
    EXPECT_FALSE(awaiter.await_suspend(std::noop_coroutine()));
    EXPECT_TRUE(dw::Log::contains("awaited outside a routine"));
    EXPECT_FALSE(awaiter.await_resume().ok());
}

}  // namespace
