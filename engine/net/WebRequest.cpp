/*
 * Runs HTTP requests through libcurl on one background thread and hands the outcome back through
 * state shared with the caller. The main thread fills a State, queues it with Submit and wakes the
 * worker. Run turns each queued State into a curl easy handle, drives them together on one multi
 * handle and ends each through Finish. The atomic `done` flag divides ownership: from Submit until
 * it turns true the result fields belong to the worker, afterwards to the main thread, which is
 * why the getters test IsDone first. SendAgain relies on this to reset the same State and queue it
 * once more.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Shared by the WebRequest handles and, while a request is queued or running, by the worker, so it
// outlives a caller that drops its handle early.
struct WebRequest::State {
    // Set on the main thread before Send, then read-only.
    std::string url;
    bool head = false;
    int timeoutSeconds = 0;
    // Stays true after the request finishes, so SetTimeout remains refused between a finished
    // request and its SendAgain.
    bool sent = false;

    // The main thread only raises this flag; the worker acts on it between rounds, so an abort
    // shows in `done` a little later.
    std::atomic<bool> abortWanted{false};
    std::atomic<bool> done{false};

    // Written by the worker only, before `done` is released.
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    bool bodyTooLarge = false;
};

namespace {

// 16 * 1,048,576 = 16,777,216 bytes. A body of exactly this size is kept; one byte more fails the
// request.
constexpr size_t kMaxBodyBytes = 16u << 20;
// A long because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 32;
// The worker wakes at least this often even without network events (to see aborts and shutdown).
constexpr int kPollMs = 200;
// Requests handed over between two worker rounds without the hand-over list growing.
constexpr size_t kQueuedRequests = 64;

using StatePtr = std::shared_ptr<WebRequest::State>;

// Called by curl on the worker for each piece of body, inside curl_multi_perform. The limit is
// tested before appending, so `text` never grows past it.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequest::State*>(user);
    size_t bytes = size * count;
    if (state->text.size() + bytes > kMaxBodyBytes) {
        // Curl reports only a generic write error; this flag lets Complete tell an oversized body
        // from a connection failure.
        state->bodyTooLarge = true;
        return 0; // makes curl stop with a write error
    }
    state->text.append(data, bytes);
    return bytes;
}

void Finish(WebRequest::State& state, WebRequestResult result, std::string error) {
    state.result = result;
    state.error = std::move(error);
    // Must come last. The release store pairs with the acquire load in IsDone, so a reader that
    // sees true also sees the result, error, status and text written before it.
    state.done.store(true, std::memory_order_release);
}

// One thread owning one curl multi handle. Submit is called on the main thread; everything else that
// touches curl or a request's result fields runs on the worker.
class NetworkWorker {
public:
    ~NetworkWorker() { Stop(); }

    // Starts the thread on the first request and again after a Stop. The multi handle is created
    // before the thread, so Run finds it set.
    void Submit(StatePtr state) {
        std::lock_guard lock(_mutex);
        if (!_thread.joinable()) {
            // Curl's global set-up runs once per process, even when the worker is stopped and
            // started again.
            static std::once_flag globalInit;
            std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
            _multi = curl_multi_init();
            // Still true after an earlier Stop; left that way, the new thread would end in its
            // first round.
            _stopping = false;
            // The worker swaps the two lists every round, busy or idle, so either may be the one Submit fills
            // next: both need the room, or a send after an odd number of idle rounds allocates.
            _incoming.reserve(kQueuedRequests);
            _taken.reserve(kQueuedRequests);
            _thread = std::thread([this] { Run(); });
        }
        _incoming.push_back(std::move(state));
        // Cuts short the worker's poll, so a new request need not wait out kPollMs. A wake-up sent
        // while the worker is not polling makes its next poll return at once.
        curl_multi_wakeup(_multi);
    }

    void Wake() {
        std::lock_guard lock(_mutex);
        // Null before the first Submit and after Stop.
        if (_multi)
            curl_multi_wakeup(_multi);
    }

    void Stop() {
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable())
                return;
            _stopping = true;
            curl_multi_wakeup(_multi);
        }
        // Joined with the mutex released, because Run takes it each round and would otherwise
        // block for good.
        _thread.join();
        // Cleared under the lock so that Wake sees either a live handle or null.
        std::lock_guard lock(_mutex);
        curl_multi_cleanup(_multi);
        _multi = nullptr;
    }

private:
    void Run() {
        for (;;) {
            bool stopping = false;
            {
                // Swapped with a list kept between rounds, so Submit's push_back reuses capacity (both reserved).
                std::lock_guard lock(_mutex);
                _taken.swap(_incoming);
                stopping = _stopping;
            }
            // Runs even when stopping: requests queued just before Stop are started and then ended
            // as aborted below, so they too reach `done`.
            for (StatePtr& state : _taken)
                Start(std::move(state));
            _taken.clear();
            if (stopping) {
                for (auto& [easy, state] : _active)
                    Remove(easy, *state, WebRequestResult::ConnectionError, "Request aborted");
                _active.clear();
                return;
            }
            // Comes after the starts and before the transfers, so a request aborted while still
            // queued ends here before any network work is done for it.
            for (auto it = _active.begin(); it != _active.end();) {
                if (it->second->abortWanted.load(std::memory_order_relaxed)) {
                    Remove(it->first, *it->second, WebRequestResult::ConnectionError, "Request aborted");
                    it = _active.erase(it);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto found = _active.find(message->easy_handle);
                if (found == _active.end())
                    continue;
                Complete(found->first, *found->second, message->data.result);
                _active.erase(found);
            }
            // Sleeps until a transfer has activity, a wake-up arrives or kPollMs passes.
            curl_multi_poll(_multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    void Start(StatePtr state) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            Finish(*state, WebRequestResult::ConnectionError, "cannot create a request");
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
        // Keeps curl from using signals for time-outs, which does not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Ending a request (time-out, abort, shutdown) does not wait for a name resolution that does not
        // answer: its resolver thread is left to finish on its own, so neither the worker nor the exit
        // stalls behind it.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        if (state->head)
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        if (state->timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(state->timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        // A raw pointer: the StatePtr kept in _active holds the State until Remove has cleaned up
        // the handle.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errors[easy].data());
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
            _errors.erase(easy);
            curl_easy_cleanup(easy);
            Finish(*state, WebRequestResult::ConnectionError, "cannot start the request");
            return;
        }
        _active.emplace(easy, std::move(state));
    }

    // Turns curl's outcome into a result. Any HTTP answer counts as CURLE_OK, so a 404 becomes
    // ProtocolError with "HTTP/1.1 404" and keeps its body. A transfer that breaks off after the
    // headers is a ConnectionError that still carries the status received.
    void Complete(CURL* easy, WebRequest::State& state, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        state.responseCode = status;
        std::string detail = _errors[easy].data();
        // The buffer starts zeroed and curl may leave it empty; the generic text for the code then
        // stands in.
        if (detail.empty())
            detail = curl_easy_strerror(code);
        WebRequestResult result = WebRequestResult::Success;
        std::string error;
        if (code == CURLE_OK) {
            if (status >= 400) {
                result = WebRequestResult::ProtocolError;
                error = "HTTP/1.1 " + std::to_string(status);
            }
        } else if (state.bodyTooLarge) {
            result = WebRequestResult::DataProcessingError;
            error = "response body larger than 16 MB";
        } else {
            result = WebRequestResult::ConnectionError;
            error = code == CURLE_OPERATION_TIMEDOUT ? "Request timeout: " + detail : detail;
        }
        Remove(easy, state, result, std::move(error));
    }

    // Leaves the _active entry to the caller, which may be iterating over it. The handle leaves
    // the multi handle before its clean-up, and its error buffer goes only after that, since curl
    // holds a pointer to it.
    void Remove(CURL* easy, WebRequest::State& state, WebRequestResult result, std::string error) {
        curl_multi_remove_handle(_multi, easy);
        curl_easy_cleanup(easy);
        _errors.erase(easy);
        Finish(state, result, std::move(error));
    }

    std::mutex _mutex;
    std::thread _thread;
    CURLM* _multi = nullptr;
    bool _stopping = false;
    std::vector<StatePtr> _incoming;
    // Worker only.
    std::vector<StatePtr> _taken;
    std::map<CURL*, StatePtr> _active;
    // Map nodes do not move when others are added or erased, so the buffer addresses given to curl
    // stay valid.
    std::map<CURL*, std::array<char, CURL_ERROR_SIZE>> _errors;
};

// Built on first use; its destructor stops the thread at exit if ShutdownAll has not.
NetworkWorker& Worker() {
    static NetworkWorker worker;
    return worker;
}

} // namespace

WebRequest WebRequest::Head(std::string url) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->head = true;
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Get(std::string url) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    return WebRequest(std::move(state));
}

void WebRequest::SetTimeout(int seconds) {
    State& state = *_state;
    // The worker reads the time-out without a lock, so it must not change once the request is
    // handed over.
    if (state.sent) {
        LogWarning("[WebRequest] time-out of " + state.url + " changed after Send; ignored");
        return;
    }
    if (seconds < 0) {
        LogWarning("[WebRequest] negative time-out " + std::to_string(seconds) + " for " + state.url +
                   " refused");
        return;
    }
    state.timeoutSeconds = seconds;
}

int WebRequest::Timeout() const {
    return _state->timeoutSeconds;
}
const std::string& WebRequest::Url() const {
    return _state->url;
}
bool WebRequest::IsHead() const {
    return _state->head;
}

void WebRequest::Send() {
    if (_state->sent) {
        LogWarning("[WebRequest] " + _state->url + " was already sent; the second Send is ignored");
        return;
    }
    _state->sent = true;
    Worker().Submit(_state);
}

void WebRequest::SendAgain() {
    if (!_state->sent) {
        Send();
        return;
    }
    if (!IsDone()) {
        LogWarning("[WebRequest] " + _state->url + " is still in flight; SendAgain is ignored");
        return;
    }
    // The worker wrote the results before `done` and touches the state no more.
    _state->result = WebRequestResult::InProgress;
    // Clearing the strings rather than replacing them keeps their capacity. References obtained
    // from Text or Error now show the emptied strings, and must not be read until IsDone is true
    // again.
    _state->responseCode = 0;
    _state->text.clear();
    _state->error.clear();
    _state->bodyTooLarge = false;
    _state->abortWanted.store(false, std::memory_order_relaxed);
    // Reset before Submit, so the worker cannot finish the new run and then have its `done`
    // overwritten.
    _state->done.store(false, std::memory_order_release);
    Worker().Submit(_state);
}

void WebRequest::Abort() {
    if (!_state->sent || IsDone())
        return;
    _state->abortWanted.store(true, std::memory_order_relaxed);
    Worker().Wake();
}

bool WebRequest::IsDone() const {
    return _state->done.load(std::memory_order_acquire);
}

WebRequestResult WebRequest::Result() const {
    return IsDone() ? _state->result : WebRequestResult::InProgress;
}

long WebRequest::ResponseCode() const {
    return IsDone() ? _state->responseCode : 0;
}

// Gives an empty string until done, because the worker may be appending to `text` at that moment.
const std::string& WebRequest::Text() const {
    static const std::string empty;
    return IsDone() ? _state->text : empty;
}

const std::string& WebRequest::Error() const {
    static const std::string empty;
    return IsDone() ? _state->error : empty;
}

void WebRequest::ShutdownAll() {
    Worker().Stop();
}

const char* ToString(WebRequestResult result) {
    switch (result) {
    case WebRequestResult::InProgress:
        return "InProgress";
    case WebRequestResult::Success:
        return "Success";
    case WebRequestResult::ConnectionError:
        return "ConnectionError";
    case WebRequestResult::ProtocolError:
        return "ProtocolError";
    case WebRequestResult::DataProcessingError:
        return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

} // namespace engine
