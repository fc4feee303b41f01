#pragma once

#include <memory>
#include <string>

namespace engine {

enum class WebRequestResult {
    InProgress,          // not sent yet, or not finished
    Success,             // an answer with a status below 400
    ConnectionError,     // no answer: refused, name not found, time-out, aborted, refused scheme
    ProtocolError,       // an answer with status 400 or more
    DataProcessingError, // an answer too large to keep (over 16 MB)
};

// One HTTP request, served by the engine's single network worker thread (started on the first Send,
// joined by ShutdownAll). A WebRequest is a cheap handle: copies share the same request.
//
// Threads: create, configure, Send and read on the main thread. IsDone may be polled from anywhere; it is
// one atomic load. Result, ResponseCode, Text and Error are written by the worker before IsDone turns true
// and never again, so read them only after IsDone() is true. A routine waits on it with a predicate wait:
//     co_await WaitUntil([request] { return request.IsDone(); });
//
// Only http and https are spoken, also when following redirects (at most 32).
class WebRequest {
public:
    [[nodiscard]] static WebRequest Head(std::string url);
    [[nodiscard]] static WebRequest Get(std::string url);

    // Whole seconds for the whole request; 0 (the default) waits as long as it takes. Negative values are
    // refused with a warning. Only before Send.
    void SetTimeout(int seconds);
    [[nodiscard]] int Timeout() const;
    [[nodiscard]] const std::string& Url() const;
    [[nodiscard]] bool IsHead() const;

    // Hands the request to the worker. A second Send of the same request is ignored with a warning.
    void Send();
    // Sends a finished request again, with the same address and settings: its results go back to in
    // progress until the new answer. Its state is reused, so a request repeated on a timer (a connectivity
    // probe) allocates nothing on the main thread. Ignored with a warning while the request is in flight;
    // an unsent request is simply sent.
    void SendAgain();
    // Ends a request in flight as a ConnectionError "Request aborted"; harmless when done or unsent.
    void Abort();

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] WebRequestResult Result() const;
    // HTTP status of the last answer; 0 when there was none.
    [[nodiscard]] long ResponseCode() const;
    // The body (empty for HEAD).
    [[nodiscard]] const std::string& Text() const;
    // Why a request failed, for logs; empty on success.
    [[nodiscard]] const std::string& Error() const;

    // Ends every request in flight as aborted and joins the worker. Called at shutdown; a later Send
    // starts the worker again.
    static void ShutdownAll();

    struct State;

private:
    explicit WebRequest(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

[[nodiscard]] const char* ToString(WebRequestResult result);

} // namespace engine
