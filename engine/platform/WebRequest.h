#pragma once
// WebRequest: one HTTP(S) GET, run by libcurl on a worker thread, its result handed back to the
// main thread through the runtime's MainThreadQueue (at the start of a later frame).
//
//   // In a routine:
//   dw::WebResponse r = co_await dw::webGet(runtime(), link);
//   if (!r.ok()) dw::Log::info("{}", r.error);
//
//   // With a callback (the request object must be kept: dropping it cancels the transfer):
//   request_ = dw::WebRequest::get(runtime(), link, {}, [](const dw::WebResponse& r) { ... });
//
// Only http and https are fetched, also across redirects (at most `maxRedirects`), and a link
// that starts on https never follows a redirect to plain http. A transfer is
// bounded by a connect time-out, a total time-out and a body cap; a status outside 200-299 is a
// failure ("HTTP 404"). Destroying or cancelling a request stops its transfer at once and joins
// the worker, so nothing is left running; a request that outlives its runtime does no harm (the
// closed queue drops the result). Requests are made, awaited, read and cancelled on the main
// thread; only the transfer runs on the worker.

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"

namespace dw {

class Runtime;

struct WebResponse {
    long status = 0;  // HTTP status; 0 when no response arrived
    std::vector<std::uint8_t> body;
    std::string contentType;  // the Content-Type header, empty if none
    std::string finalUrl;     // the link that answered, after redirects
    std::string error;        // empty on success
    [[nodiscard]] bool ok() const noexcept { return error.empty(); }
};

struct WebRequestOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;
    int maxRedirects = 5;
    /// Runs on the worker after a transfer that succeeded, before the response is handed back,
    /// so heavy work on the body (decoding an image, reading a feed) stays off the main thread.
    /// It may set `error` to fail the request; it must not touch the runtime or scene objects.
    std::function<void(WebResponse&)> afterTransfer;
};

class WebRequest {
    struct State;

public:
    /// Called on the main thread once the request completes (not after a cancel).
    using Callback = std::function<void(const WebResponse&)>;

    /// Starts a GET whose result comes back through the runtime's main-thread queue.
    [[nodiscard]] static WebRequest get(Runtime& runtime, std::string url,
                                        WebRequestOptions options = {}, Callback onComplete = {});
    [[nodiscard]] static WebRequest get(MainThreadQueuePtr queue, std::string url,
                                        WebRequestOptions options = {}, Callback onComplete = {});

    /// The schemes a redirect from `url` may lead to, as libcurl lists them: "https" for an https
    /// link (what was asked for in private stays private), "http,https" otherwise.
    [[nodiscard]] static const char* redirectSchemes(std::string_view url) noexcept;

    WebRequest() noexcept;
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    /// Cancels the transfer if it is still running and waits for the worker to stop.
    ~WebRequest();

    /// False for a default-made or moved-from request.
    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(state_); }
    /// Main thread: the response has been handed back (or the request was cancelled).
    [[nodiscard]] bool done() const noexcept;
    /// Main thread: the response once done(); an empty response before.
    [[nodiscard]] const WebResponse& response() const noexcept;
    /// Stops the transfer now and joins the worker. The callback is not called; a routine
    /// waiting on the request resumes at the next frame with the error "cancelled".
    void cancel();

    /// `co_await request.wait()` (or `co_await request`) inside a routine: resumes with the
    /// response.
    class Awaiter {
    public:
        [[nodiscard]] bool await_ready() const noexcept;
        bool await_suspend(std::coroutine_handle<> routine);
        WebResponse await_resume() const;

    private:
        friend class WebRequest;
        explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };
    [[nodiscard]] Awaiter wait() const { return Awaiter(state_); }
    [[nodiscard]] Awaiter operator co_await() const { return wait(); }

private:
    explicit WebRequest(std::shared_ptr<State> state) noexcept;
    static void deliver(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread worker_;
};

/// `co_await webGet(runtime, url)` inside a routine: starts a GET and resumes with its response.
/// Stopping the routine (or destroying its object) cancels the transfer.
[[nodiscard]] inline WebRequest webGet(Runtime& runtime, std::string url,
                                       WebRequestOptions options = {}) {
    return WebRequest::get(runtime, std::move(url), options);
}

}  // namespace dw
