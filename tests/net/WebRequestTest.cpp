/*
 * Runs WebRequest against a real HTTP server in the same process and checks the result, status,
 * body and error text it reports. The fixture starts a fresh LocalServer for each test. A test
 * builds a request with Get or Head, may set a time-out, calls Send, polls with WaitDone and only
 * then reads the outcome, because Send returns before the answer is there. After each test
 * ShutdownAll ends whatever is still in flight while the server is still up.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using Clock = std::chrono::steady_clock;

// A server on 127.0.0.1 with the answers the tests need. /slow holds its answer until released (at the
// latest when the server goes away), so a time-out can be seen without making the suite slow.
class LocalServer {
public:
    LocalServer() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        _server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            // Below 400 the body stays empty, so /status/204 and /status/304 give an empty text
            // while /status/404 gives "broken".
            if (response.status >= 400)
                response.set_content("broken", "text/plain");
        });
        _server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        _server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(_mutex);
            // The wait gives up the mutex, so several /slow handlers can be held at once and the
            // destructor can still take it. The predicate covers spurious wake-ups and a release
            // that came before the wait began.
            _released.wait_for(lock, std::chrono::seconds(5), [this] { return _release; });
            response.set_content("late", "text/plain");
        });
        // One request per connection: idle keep-alive connections would hold the server's few threads.
        _server.set_keep_alive_max_count(1);
        // The library listens with a backlog of 5: many requests at once overflow it, and the kernel drops
        // connection attempts that the client retries only after 1, 3, 7, 15 s. The listening socket, caught
        // as it is made, is given room for all of them.
        _server.set_socket_options([this](socket_t socket) {
            // A callback set here replaces the library's default options, so they have to be
            // applied by hand first.
            httplib::default_socket_options(socket);
            _listening = socket;
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        // The socket already listens after the bind; a second listen on it changes only the
        // backlog.
        if (_port > 0)
            ::listen(_listening, kBacklog);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() acts only on a running server. Without this wait a very short test could call it
        // too early, and the join in the destructor would then never return.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        {
            // Set under the mutex so that a handler between testing the flag and going to sleep
            // cannot miss the notification.
            std::lock_guard lock(_mutex);
            _release = true;
        }
        _released.notify_all();
        // Comes after the release: the server thread ends only when its handlers have, so a /slow
        // still held would delay the join by up to 5 s.
        _server.stop();
        _thread.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    // Well above the 40 connections that the largest test opens at once.
    static constexpr int kBacklog = 128;
    httplib::Server _server;
    // Filled by the socket option callback during the bind, so it is valid by the time the
    // constructor calls listen.
    socket_t _listening = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _release = false;
};

// A port nothing listens on: bound, then closed.
int RefusingPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the kernel to pick a free one; getsockname then
    // reads back which it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Polls as a routine's predicate wait would, once per "frame".
bool WaitDone(const WebRequest& request, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // The deadline is fixed once on the steady clock, so neither slow polls nor a change of the
    // system time stretches the limit.
    auto deadline = Clock::now() + limit;
    while (!request.IsDone() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked again rather than returning false after the loop, so a request that finishes just at
    // the deadline still counts as done.
    return request.IsDone();
}

class WebRequestTest : public ::testing::Test {
protected:
    // Runs before the server member is destroyed, also when an ASSERT left the test early, so no
    // request outlives the server it talks to.
    void TearDown() override { WebRequest::ShutdownAll(); }
    LocalServer server;
};

TEST_F(WebRequestTest, AnswersMapToResultStatusAndBody) {
    // One request and its expected outcome. With head set the text is empty even where a GET of
    // the same path returns "hello".
    struct Case {
        bool head;
        std::string path;
        WebRequestResult result;
        long code;
        std::string text;
    };
    const Case cases[] = {
        {true, "/status/204", WebRequestResult::Success, 204, ""},
        {false, "/hello", WebRequestResult::Success, 200, "hello"},
        {true, "/hello", WebRequestResult::Success, 200, ""},
        {true, "/status/299", WebRequestResult::Success, 299, ""},
        // Not an error for HTTP; the connectivity probe itself refuses anything outside 200-299.
        {true, "/status/304", WebRequestResult::Success, 304, ""},
        {false, "/status/404", WebRequestResult::ProtocolError, 404, "broken"},
        {false, "/status/500", WebRequestResult::ProtocolError, 500, "broken"},
        {true, "/status/500", WebRequestResult::ProtocolError, 500, ""},
        {false, "/redirect", WebRequestResult::Success, 200, "hello"},
    };
    std::vector<WebRequest> requests;
    // All requests are sent before the first is waited for, so the cases also run side by side.
    for (const Case& c : cases) {
        requests.push_back(c.head ? WebRequest::Head(server.Url(c.path))
                                  : WebRequest::Get(server.Url(c.path)));
        requests.back().SetTimeout(5);
        requests.back().Send();
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(WaitDone(requests[i])) << c.path;
        EXPECT_EQ(requests[i].Result(), c.result) << c.path << ": " << requests[i].Error();
        EXPECT_EQ(requests[i].ResponseCode(), c.code) << c.path;
        EXPECT_EQ(requests[i].Text(), c.text) << c.path;
        // The error text is empty exactly on success: a 404 has both an error and its body
        // "broken".
        EXPECT_EQ(requests[i].Error().empty(), c.result == WebRequestResult::Success) << c.path;
    }
}

TEST_F(WebRequestTest, SlowAnswerPastTheTimeOutIsAConnectionErrorAfterAboutThatTime) {
    WebRequest request = WebRequest::Head(server.Url("/slow"));
    // One second is far below the 5 s that /slow holds its answer, so only the time-out can end
    // this request.
    request.SetTimeout(1);
    auto start = Clock::now();
    request.Send();
    // Holds only if Send returns without waiting for the answer.
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Result(), WebRequestResult::InProgress);
    ASSERT_TRUE(WaitDone(request));
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request.Error().find("timeout"), std::string::npos) << request.Error();
    // The lower bound catches a request that fails at once for some other reason, the upper one a
    // request that sat out the 5 s of /slow.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 3.0);
}

TEST_F(WebRequestTest, RefusedConnectionAndForbiddenSchemesAreConnectionErrors) {
    // The last address is plain http and only its redirect leads to a file, so the scheme has to
    // be checked for redirect targets as well as for the first address.
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(RefusingPort()) + "/",
                                "file:///etc/hostname", "ftp://127.0.0.1/", "not a url",
                                server.Url("/to-file")};
    for (const std::string& url : urls) {
        WebRequest request = WebRequest::Get(url);
        request.SetTimeout(5);
        request.Send();
        ASSERT_TRUE(WaitDone(request)) << url;
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError) << url;
        EXPECT_FALSE(request.Error().empty()) << url;
        EXPECT_TRUE(request.Text().empty()) << url;
    }
}

TEST_F(WebRequestTest, ManyRequestsAtOnceAllCompleteOnTheOneWorker) {
    std::vector<WebRequest> requests;
    // The vector grows without a reserve, so requests already sent are relocated while in flight
    // and must survive that.
    for (int i = 0; i < 40; ++i) {
        // Odd and even requests expect different answers, so an answer delivered to the wrong
        // request shows up.
        requests.push_back(WebRequest::Get(server.Url(i % 2 ? "/hello" : "/status/204")));
        requests.back().Send();
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(WaitDone(requests[i]));
        EXPECT_EQ(requests[i].ResponseCode(), i % 2 ? 200 : 204);
        EXPECT_EQ(requests[i].Text(), i % 2 ? "hello" : "");
    }
}

TEST_F(WebRequestTest, AbortAndShutdownEndRequestsInFlightAndTheWorkerRestarts) {
    WebRequest aborted = WebRequest::Get(server.Url("/slow"));
    WebRequest atShutdown = WebRequest::Get(server.Url("/slow"));
    aborted.Send();
    atShutdown.Send();
    aborted.Abort();
    // The 2 s limit is shorter than the hold of /slow, so a request that is done by then was ended
    // by the abort.
    ASSERT_TRUE(WaitDone(aborted, std::chrono::seconds(2)));
    EXPECT_EQ(aborted.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted.Error(), "Request aborted");
    EXPECT_FALSE(atShutdown.IsDone());

    WebRequest::ShutdownAll();
    // Checked without polling: ShutdownAll must have finished the request before it returns.
    ASSERT_TRUE(atShutdown.IsDone());
    EXPECT_EQ(atShutdown.Error(), "Request aborted");

    WebRequest again = WebRequest::Get(server.Url("/hello"));
    again.Send();
    ASSERT_TRUE(WaitDone(again));
    EXPECT_EQ(again.Text(), "hello");
}

TEST_F(WebRequestTest, MisuseIsRefusedWithWarnings) {
    // Has to exist before the first misuse, or that warning would not be counted.
    engine::LogCapture capture;
    WebRequest request = WebRequest::Get(server.Url("/hello"));
    request.SetTimeout(-1);
    EXPECT_EQ(request.Timeout(), 0);
    EXPECT_FALSE(request.IsDone()) << "not done before it is sent";
    request.Send();
    request.Send();
    request.SetTimeout(3);
    EXPECT_EQ(request.Timeout(), 0);
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request.Text(), "hello");
    request.Abort(); // after completion: nothing changes
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    // One each for the negative time-out, the second Send and the time-out set after sending. The
    // late Abort adds none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
}

} // namespace
