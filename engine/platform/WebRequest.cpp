/*
 * Runs each GET as a libcurl multi transfer on its own worker thread and brings the outcome back
 * to the main thread. The request, the worker, the awaiters and the queued delivery share one
 * State: get() fills it, runTransfer() writes its response, and the worker posts deliver(), which
 * calls the callback and then wakes the waiting routines. cancel() raises an atomic flag, wakes
 * libcurl and joins the worker before it touches the response. `done` settles which of deliver()
 * and cancel() finishes the request; the later one leaves the result alone.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

// curl_multi_poll and curl_multi_wakeup let a cancel interrupt a transfer at once.
#if LIBCURL_VERSION_NUM < 0x074400
#error "libcurl 7.68 or newer is needed"
#endif

namespace dw {

// Held through shared_ptr because a posted delivery or an Awaiter can outlive the WebRequest,
// which may also be moved while the worker runs.
struct WebRequest::State {
    // Set before the worker starts, then read-only.
    std::string url;
    WebRequestOptions options;
    MainThreadQueuePtr queue;
    // Created before the worker starts, so cancel() has a handle to wake from the first moment.
    // curl_multi_wakeup is the one call made on it from another thread while the transfer runs.
    CURLM* multi = nullptr;

    // Set by cancel(); read by the worker and libcurl's callbacks.
    std::atomic<bool> cancelRequested{false};

    // Written by the worker before it posts the delivery; read on the main thread after it.
    WebResponse response;

    // Main thread only.
    bool done = false;
    Callback onComplete;
    std::vector<RoutineWaker> waiters;

    // The worker's lambda holds a reference to the State, so the handle cannot be freed under a
    // running transfer. runTransfer() has detached its easy handle by then, as libcurl wants
    // before the cleanup.
    ~State() {
        if (multi) curl_multi_cleanup(multi);
    }
};

namespace {

constexpr const char* kAllowedProtocols = "http,https";

// What libcurl's C callbacks reach through their void pointer. It holds references and lives on
// runTransfer()'s stack, so it must stay in place until the easy handle is finished with.
struct Transfer {
    const WebRequestOptions& options;
    const std::atomic<bool>& cancelRequested;
    std::vector<std::uint8_t>& body;
    bool tooLarge = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly the cap is accepted. With a cap of 100 and 90 bytes held, a chunk of 20
    // makes 110 and is refused whole, so the body never grows past the cap.
    if (t.body.size() + bytes > t.options.maxBodyBytes) {
        // libcurl will report this as a plain write error; the flag lets runTransfer() name the
        // real cause.
        t.tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer with a write error
    }
    t.body.insert(t.body.end(), data, data + bytes);
    return bytes;
}

// A non-zero return aborts the transfer, which catches a cancel while curl_multi_perform is still
// busy and the loop in runTransfer() cannot check the flag.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelRequested.load() ? 1 : 0;
}

// `url` starts with `prefix` (lower case), whatever the case of its letters.
bool startsWithScheme(std::string_view url, std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isWebLink(std::string_view url) {
    return startsWithScheme(url, "http://") || startsWithScheme(url, "https://");
}

std::string tooLargeError(std::size_t limit) {
    return "response too large (over " + std::to_string(limit) + " bytes)";
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sets the options of one GET; false (with the reason) if libcurl refuses one that matters.
bool configure(CURL* easy, const std::string& url, Transfer& transfer, char* errorBuffer,
               std::string& error) {
    const WebRequestOptions& o = transfer.options;
    // Keeps the first refusal only. Later options are still set, but they cannot overwrite the
    // reason already recorded.
    auto set = [&](CURLcode code, const char* what) {
        if (code != CURLE_OK && error.empty())
            error = std::string("cannot set ") + what + ": " + curl_easy_strerror(code);
    };
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer), "error buffer");
    set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()), "link");
    // Only web links, also when a server redirects elsewhere (file:, ftp:, ...), and never from
    // https down to http.
    const char* redirects = WebRequest::redirectSchemes(url);
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols), "protocols");
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirects), "redirect protocols");
#else
    // The older option takes a bit mask instead of a list of names. The string_view makes this a
    // comparison of text, not of pointers.
    const long redirectMask = std::string_view(redirects) == "https"
                                  ? long{CURLPROTO_HTTPS}
                                  : long{CURLPROTO_HTTP | CURLPROTO_HTTPS};
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS}),
        "protocols");
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, redirectMask), "redirect protocols");
#endif
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects)),
        "redirect limit");
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(o.connectTimeout.count())),
        "connect time-out");
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count())),
        "time-out");
    // A declared length over the cap is refused before the body arrives; writeBody catches the
    // rest.
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes)),
        "size limit");
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody), "body writer");
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer), "body writer");
    set(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L), "progress");
    set(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress), "progress");
    set(curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer), "progress");
    // Signals are the process's business; a worker thread must not take them for time-outs.
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, "Deepwake/0.1"), "user agent");
    return error.empty();
}

// Runs the transfer until it ends or is cancelled; fills `response`.
void runTransfer(const std::string& url, const WebRequestOptions& options, CURLM* multi,
                 const std::atomic<bool>& cancelRequested, WebResponse& response) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        response.error = "cannot start a web request";
        return;
    }
    // libcurl writes here until the easy handle is cleaned up, so the buffer must last as long as
    // the handle. Zeroed, so an empty first character means libcurl left no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer{options, cancelRequested, response.body};
    std::string error;
    // Starts as a failure, so a transfer that ends without a completion message is not taken for a
    // success.
    CURLcode result = CURLE_FAILED_INIT;
    if (configure(easy, url, transfer, errorBuffer, error) &&
        curl_multi_add_handle(multi, easy) == CURLM_OK) {
        int running = 1;
        CURLMcode mc = CURLM_OK;
        // Each round moves the transfer on, then sleeps for up to 1000 ms. A wakeup that comes
        // between the flag check and the poll is not lost: libcurl remembers it and the next poll
        // returns at once.
        while (!cancelRequested.load()) {
            mc = curl_multi_perform(multi, &running);
            if (mc != CURLM_OK || running == 0) break;
            // Waits for the sockets or curl's own next timer; curl_multi_wakeup ends it early.
            mc = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            if (mc != CURLM_OK) break;
        }
        int left = 0;
        // The result must be read before the handle is removed, because removal discards its
        // pending messages.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
        }
        if (mc != CURLM_OK && error.empty()) error = curl_multi_strerror(mc);
        curl_multi_remove_handle(multi, easy);
    } else if (error.empty()) {
        error = "cannot start a web request";
    }

    // The most specific cause comes first. A cancel also shows up as an aborted transfer and an
    // oversized body as a write error, so testing `result` earlier would hide both behind
    // libcurl's general text.
    if (cancelRequested.load()) {
        response.error = "cancelled";
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = tooLargeError(options.maxBodyBytes);
    } else if (!error.empty()) {
        response.error = error;
    } else if (result != CURLE_OK) {
        response.error =
            errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
    }
    // The strings libcurl returns below belong to the easy handle, so they are copied into the
    // response before the cleanup.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (const char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        response.contentType = type;
    }
    if (const char* last = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last) {
        response.finalUrl = last;
    }
    // An earlier error is kept, so a time-out midway through a 200 response still reads as a
    // time-out. A 404 page becomes "HTTP 404" but keeps its body for the caller.
    if (response.error.empty() && (status < 200 || status > 299))
        response.error = "HTTP " + std::to_string(status);
    if (transfer.tooLarge || response.error == "cancelled") response.body.clear();
    curl_easy_cleanup(easy);
}

// The caller's work on the body; an exception fails the request instead of ending the program.
void runAfterTransfer(const std::function<void(WebResponse&)>& work, WebResponse& response) {
    // An exception that left the thread's function would call std::terminate. Setting `error`
    // makes ok() false; changes `work` had already made to the response stay.
    try {
        work(response);
    } catch (const std::exception& e) {
        response.error = std::string("processing the response failed: ") + e.what();
    } catch (...) {
        response.error = "processing the response failed";
    }
}

}  // namespace

WebRequest WebRequest::get(Runtime& runtime, std::string url, WebRequestOptions options,
                           Callback onComplete) {
    return get(runtime.sharedMainThreadQueue(), std::move(url), options, std::move(onComplete));
}

WebRequest WebRequest::get(MainThreadQueuePtr queue, std::string url, WebRequestOptions options,
                           Callback onComplete) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->options = options;
    state->queue = std::move(queue);
    state->onComplete = std::move(onComplete);
    WebRequest request(state);

    // Failures found before any transfer still arrive through the queue, like every result.
    auto failLater = [&](std::string error) {
        // Posting the failure lets the caller store or await the returned request before its
        // callback can run.
        state->response.error = std::move(error);
        if (state->queue) {
            state->queue->post([state] { deliver(state); });
        } else {
            Log::error("A web request was started without a main-thread queue");
            // With no queue to carry a delivery, the request is complete at once and the callback
            // is not called.
            state->done = true;
        }
        // The lambda captured `request` by reference, so it is not moved implicitly, and
        // WebRequest cannot be copied.
        return std::move(request);
    };
    if (!state->queue) return failLater("no main-thread queue");
    if (!isWebLink(state->url))
        return failLater("refused link: only http and https can be fetched");

    initCurlOnce();
    state->multi = curl_multi_init();
    if (!state->multi) return failLater("cannot start a web request");
    try {
        // Captures the shared state rather than the request, whose address changes when it is
        // returned or moved.
        request.worker_ = std::thread([state] {
            runTransfer(state->url, state->options, state->multi, state->cancelRequested,
                        state->response);
            if (state->response.ok() && state->options.afterTransfer &&
                !state->cancelRequested.load()) {
                runAfterTransfer(state->options.afterTransfer, state->response);
            }
            // After a cancel nothing is posted, since cancel() writes the final response itself
            // once it has joined this thread.
            if (!state->cancelRequested.load()) state->queue->post([state] { deliver(state); });
        });
    } catch (const std::system_error& e) {
        return failLater(std::string("cannot start a web request: ") + e.what());
    }
    return request;
}

const char* WebRequest::redirectSchemes(std::string_view url) noexcept {
    return startsWithScheme(url, "https://") ? "https" : kAllowedProtocols;
}

WebRequest::WebRequest() noexcept = default;

WebRequest::WebRequest(std::shared_ptr<State> state) noexcept : state_(std::move(state)) {}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The old worker must be joined first: assigning over a joinable std::thread ends the
        // program.
        cancel();
        state_ = std::move(other.state_);
        worker_ = std::move(other.worker_);
    }
    return *this;
}

WebRequest::~WebRequest() {
    cancel();
}

bool WebRequest::done() const noexcept {
    return state_ && state_->done;
}

const WebResponse& WebRequest::response() const noexcept {
    // This placeholder has no error, so its ok() is true; done() is what tells whether a result
    // has arrived.
    static const WebResponse kEmpty;
    return done() ? state_->response : kEmpty;
}

void WebRequest::cancel() {
    if (!state_) return;
    State& s = *state_;
    // A finished thread stays joinable until joined, so this also runs for a request already
    // delivered, without raising the flag.
    if (worker_.joinable()) {
        if (!s.done) {
            s.cancelRequested.store(true);
            curl_multi_wakeup(s.multi);
        }
        // From here the worker can no longer write the response, so the lines below may replace it
        // without a lock.
        worker_.join();
    }
    if (s.done) return;
    // A delivery already posted finds the request done and does nothing.
    s.done = true;
    s.onComplete = nullptr;
    s.response = {};
    s.response.error = "cancelled";
    if (!s.waiters.empty() && s.queue) {
        // Woken from the queue, not from here: cancel may run inside a destructor.
        s.queue->post([waiters = std::move(s.waiters)] {
            for (const RoutineWaker& w : waiters) w.wake();
        });
    }
    s.waiters.clear();
}

void WebRequest::deliver(const std::shared_ptr<State>& state) {
    State& s = *state;
    if (s.done) return;
    // Set before the callback runs, so a callback that cancels or destroys its own request finds
    // it done. The posted lambda's shared_ptr keeps `s` alive meanwhile.
    s.done = true;
    Callback callback = std::move(s.onComplete);
    std::vector<RoutineWaker> waiters = std::move(s.waiters);
    s.waiters.clear();
    if (callback) callback(s.response);
    for (const RoutineWaker& w : waiters) w.wake();
}

bool WebRequest::Awaiter::await_ready() const noexcept {
    // A request without state does not suspend; await_resume() then returns the error "no web
    // request".
    return !state_ || state_->done;
}

bool WebRequest::Awaiter::await_suspend(std::coroutine_handle<> routine) {
    RoutineWaker waker = suspendCurrentRoutine(routine);
    if (!waker.pending()) {
        Log::error("A web request was awaited outside a routine");
        // Returning false resumes the caller at once, and await_resume() reports that the request
        // has not finished.
        return false;
    }
    state_->waiters.push_back(waker);
    return true;
}

WebResponse WebRequest::Awaiter::await_resume() const {
    // Returned as a copy, so several routines can wait on one request and each gets the full
    // response.
    if (state_ && state_->done) return state_->response;
    WebResponse failed;
    failed.error = state_ ? "the web request has not finished" : "no web request";
    return failed;
}

}  // namespace dw
