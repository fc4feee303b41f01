// Requests whose host name never resolves in time: this program's getaddrinfo stalls for names under
// ".stalls.invalid", as a resolver that does not answer would.
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <netdb.h>
#include <string_view>
#include <thread>

namespace {

constexpr auto kResolverStall = std::chrono::seconds(4);

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    if (node && std::string_view(node).ends_with(".stalls.invalid")) {
        std::this_thread::sleep_for(kResolverStall);
        return EAI_AGAIN;
    }
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using Clock = std::chrono::steady_clock;

bool WaitDone(const WebRequest& request, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!request.IsDone() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return request.IsDone();
}

// A request that times out while its name is resolving ends at its time-out, and the worker goes on
// serving the next request at once instead of waiting for the resolver.
TEST(StalledResolver, TimeOutWhileResolvingEndsOnTimeAndDoesNotStallTheWorker) {
    WebRequest stalled = WebRequest::Get("http://timeout.stalls.invalid/");
    stalled.SetTimeout(1);
    const auto start = Clock::now();
    stalled.Send();
    ASSERT_TRUE(WaitDone(stalled, std::chrono::seconds(10)));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500)) << "ended when the resolver gave up";
    EXPECT_EQ(stalled.Result(), WebRequestResult::ConnectionError);

    WebRequest next = WebRequest::Get("http://127.0.0.1:1/");
    const auto sent = Clock::now();
    next.Send();
    ASSERT_TRUE(WaitDone(next, std::chrono::seconds(10)));
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(1000)) << "the worker waited for the resolver";
    WebRequest::ShutdownAll();
}

// Shutdown with a request still resolving returns at once; the request ends as aborted.
TEST(StalledResolver, ShutdownDoesNotWaitForAResolvingRequest) {
    WebRequest resolving = WebRequest::Get("http://exit.stalls.invalid/");
    resolving.Send();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    WebRequest::ShutdownAll();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    ASSERT_TRUE(resolving.IsDone());
    EXPECT_EQ(resolving.Error(), "Request aborted");
}

} // namespace
