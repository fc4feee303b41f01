/*
 * Exercises a dollar exchange table that is filled either by parsing rate text or by downloading
 * it from one of two addresses. The table is static state shared by the tests, so both fixtures
 * reset it before and after each test. The parser tests hand text straight in and compare the
 * resulting factors. The download tests run an HTTP server on its own thread and step the engine's
 * frames by hand, so a request moves on only when real time passes for the server and frames pass
 * for the waiting routine.
 */
#include "ServicesFixture.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "services/Analytics/Analytics.h"
#include "services/Analytics/UsdCurrency.h"
#include "services/Data/Settings.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace Quorval::Master;
using engine::LogLevel;

// A rate file as the public source writes it: pretty-printed, one member per line.
constexpr const char* RATE_FILE = R"({
	"date": "2024-03-06",
	"usd": {
		"btc": 1.5e-05,
		"eur": 0.5,
		"gbp": 0.8
	}
})";

// Resets at both ends: rates left by an earlier test would change the counts here, and rates left
// behind would reach whatever test runs next in the same process.
class UsdCurrencyTest : public ::testing::Test {
protected:
    UsdCurrencyTest() { UsdCurrency::Reset(); }
    ~UsdCurrencyTest() override { UsdCurrency::Reset(); }
};

TEST_F(UsdCurrencyTest, ParsesEachRateLineAndSkipsOnlyTheBadOnes) {
    struct Case {
        const char* name;
        std::string text;
        // The factors expected in the table, which are the inverse of the written rates: 0.5 euro
        // per dollar is kept as 2 dollars per euro.
        std::map<std::string, float, std::less<>> rates;
        // Counts only lines that look like a rate and are refused. A line that is no rate at all,
        // such as a brace or a date, is passed over silently.
        int warnings;
    };
    // In the exponent case -0.5e-1 is -0.05, and a negative rate is the one refused line, so a, b
    // and d remain. For 1e-39 the inverse would be 1e39, beyond the largest float of about 3.4e38,
    // so that currency is dropped although its rate is above zero.
    const Case cases[] = {
        {"a pretty-printed file; its date line is not a rate",
         RATE_FILE,
         {{"btc", 1.0f / 1.5e-05f}, {"eur", 2.0f}, {"gbp", 1.0f / 0.8f}},
         0},
        {"exponents keep their sign",
         "\"a\": 2.5E-3,\n\"b\": 4e+2,\n\"c\": -0.5e-1,\n\"d\": 1e-2",
         {{"a", 1.0f / 2.5e-3f}, {"b", 1.0f / 400.0f}, {"d", 100.0f}},
         1},
        {"a zero rate skips that currency only", "\"zzz\": 0,\n\"eur\": 0.5", {{"eur", 2.0f}}, 1},
        {"a garbage line in the middle does not end the file",
         "\"eur\": 0.5,\n\"abc\": twelve,\n\"jpy\": 150.0x,\n\"gbp\": 0.8",
         {{"eur", 2.0f}, {"gbp", 1.0f / 0.8f}},
         2},
        {"a repeated code keeps its first rate and the rest still parses",
         "\"eur\": 0.5,\n\"EUR\": 0.25,\n\"gbp\": 0.8",
         {{"eur", 2.0f}, {"gbp", 1.0f / 0.8f}},
         1},
        {"a rate too small for a finite factor", "\"tiny\": 1e-39,\n\"eur\": 0.5", {{"eur", 2.0f}}, 1},
        {"codes are kept lower-case", "\"CHF\": 0.9", {{"chf", 1.0f / 0.9f}}, 0},
        {"no colon, two colons or no value", "{\n\"usd\": {\n\"a\": 1:2,\n\n}\n\"b\":", {}, 0},
        {"Windows line ends", "\"eur\": 0.5,\r\n\"gbp\": 0.8\r\n", {{"eur", 2.0f}, {"gbp", 1.0f / 0.8f}}, 0},
        {"a rate written as a quoted number counts; quoted text does not",
         "\"date\": \"2024-05-01\",\n\"eur\": \"0.5\",\n\"gbp\": 0.8",
         {{"eur", 2.0f}, {"gbp", 1.0f / 0.8f}},
         0},
    };
    for (const Case& c : cases) {
        UsdCurrency::Reset();
        engine::LogCapture capture;
        const int added = UsdCurrency::ParseRate(c.text, "rates.json");
        // Map equality compares the floats exactly, so each factor has to be the same float that
        // 1.0f divided by the float rate gives.
        EXPECT_EQ(UsdCurrency::UsdConversionRate(), c.rates) << c.name;
        // The return value counts the rates added, not the lines read: the repeated-code case has
        // three lines and returns 2.
        EXPECT_EQ(added, static_cast<int>(c.rates.size())) << c.name;
        // The second argument of ParseRate shows up in the warnings, which lets this count one
        // message for each refused line.
        EXPECT_EQ(capture.Count(LogLevel::Warning, "rates.json line"), c.warnings) << c.name;
    }
}

// Covers the lookup side: the same call gives 0 before the table is filled and a converted amount
// afterwards.
TEST_F(UsdCurrencyTest, ConvertsByTheCodeInAnyCaseAndGivesZeroForAnUnknownCode) {
    EXPECT_EQ(UsdCurrency::GetFrom(10.0f, "eur"), 0.0f) << "nothing downloaded yet";
    ASSERT_EQ(UsdCurrency::ParseRate(RATE_FILE), 3);
    for (const char* code : {"eur", "EUR", "Eur"})
        EXPECT_FLOAT_EQ(UsdCurrency::GetFrom(10.0f, code), 20.0f) << code;
    // 1.5e-05 bitcoin per dollar is about 66666.67 dollars per bitcoin, so 3 of them come to about
    // 200000.
    EXPECT_FLOAT_EQ(UsdCurrency::GetFrom(3.0f, "BTC"), 3.0f * (1.0f / 1.5e-05f));
    // "date" and "usd" stand in the rate file as member names, so a result of 0 also shows that
    // neither was taken for a currency.
    for (const char* code : {"xyz", "", "date", "usd"})
        EXPECT_EQ(UsdCurrency::GetFrom(10.0f, code), 0.0f) << code;
}

// 127.0.0.1 only. /rates answers with the rate file once `ratesUp` is set, else 503; /fail answers 500;
// /portal answers 200 with a page that holds no rate.
class RateServer {
public:
    // The handlers run on the server's threads while the test reads the counters, so they touch
    // only the atomic members.
    RateServer() {
        server.Get("/rates", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the answer is written, and for a 503 too. A test that sees the count
            // rise therefore knows that the request arrived, not that the routine has its answer.
            ++ratesHits;
            if (ratesUp)
                response.set_content(RATE_FILE, "application/json");
            else
                response.status = 503;
        });
        server.Get("/fail", [this](const httplib::Request&, httplib::Response& response) {
            ++failHits;
            response.status = 500;
        });
        server.Get("/portal", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>Sign in to the network</body></html>", "text/html");
        });
        // One request per connection, so stopping the server never waits on an idle keep-alive.
        server.set_keep_alive_max_count(1);
        // Binding before the thread starts means the port is known by the time Url() can be
        // called, and letting the system choose it avoids clashes with other programs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Without this wait a very short test could call stop() before the server runs, and the
        // join() in the destructor might then not return.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RateServer() {
        // stop() makes listen_after_bind() return, so it has to come before join(). The join is
        // needed as well, because destroying a thread that is still joinable ends the process.
        server.stop();
        thread.join();
    }
    // The handlers and the thread hold this object's address, so it has to stay where it was
    // built.
    RateServer(const RateServer&) = delete;
    RateServer& operator=(const RateServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::atomic<bool> ratesUp{true};
    std::atomic<int> ratesHits{0};
    std::atomic<int> failHits{0};

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// Nothing listens on the discard port of the loopback address.
constexpr const char* CLOSED_PORT = "http://127.0.0.1:9/rates";

class UsdDownload : public services_tests::ServicesTest {
protected:
    UsdDownload() { UsdCurrency::Reset(); }
    // This body runs before the server member and the base fixture are destroyed, so the currency
    // state is reset while both still exist. The time scale is global too, and one test sets it to
    // 0.
    ~UsdDownload() override {
        UsdCurrency::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // Short frames while real time passes, until `done` holds or five seconds went by. Each frame is a
    // millisecond of the stepped clock, so no retry wait runs out meanwhile.
    template <typename Predicate>
    bool StepUntil(Predicate done) {
        // The limit turns a download that hangs into a failed assertion. With at least a
        // millisecond of sleep per pass there are at most about 5000 passes, or 5 seconds of
        // stepped time, well below the 30-second retry wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frames(1, 0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // RATE_FILE holds three rates, so a size of 3 means that a whole answer was parsed.
    [[nodiscard]] bool Filled() const { return UsdCurrency::UsdConversionRate().size() == 3; }

    RateServer server;
};

TEST_F(UsdDownload, WhenThePrimaryFailsTheMirrorFillsTheTable) {
    // Two ways to fail: a server that answers with status 500, and an address where no connection
    // is made at all.
    for (const std::string& primary : {server.Url("/fail"), std::string(CLOSED_PORT)}) {
        UsdCurrency::Reset();
        // Requests are compared with this starting count, so those of the earlier pass do not
        // matter.
        const int before = UsdCurrency::RequestCount();
        engine::LogCapture capture;
        UsdCurrency::Initialize({primary, server.Url("/rates")});
        EXPECT_EQ(UsdCurrency::RequestCount(), before + 1) << "the first request goes out inside the call";
        ASSERT_TRUE(StepUntil([this] { return Filled(); })) << primary;
        EXPECT_FLOAT_EQ(UsdCurrency::GetFrom(10.0f, "EUR"), 20.0f) << primary;
        EXPECT_EQ(UsdCurrency::RequestCount(), before + 2) << primary;
        EXPECT_EQ(capture.Count(LogLevel::Info, "3 exchange rates from " + server.Url("/rates")), 1)
            << primary;
    }
    const int hits = server.ratesHits;
    // Each frame of 40 seconds is longer than the retry wait, so a routine that was still waiting
    // would ask again.
    Frames(3, 40.0);
    EXPECT_EQ(server.ratesHits, hits) << "a filled table is never downloaded again";
}

// A successful answer ends the download even when nothing in it is a rate (a portal page): one warning,
// and neither the mirror nor a later round is asked.
TEST_F(UsdDownload, ASuccessfulAnswerWithoutRatesEndsTheDownloadWithOneWarning) {
    engine::LogCapture capture;
    // Taken before Initialize, so the download routine raises it by one; the wait below ends when
    // that routine has finished.
    const size_t routines = world.Routines().RunningCount();
    UsdCurrency::Initialize({server.Url("/portal"), server.Url("/rates")});
    ASSERT_TRUE(StepUntil([&] { return world.Routines().RunningCount() < routines + 1; }));
    const int requests = UsdCurrency::RequestCount();
    // Three frames, each past the retry time, then real time in which a stray request could reach
    // the server, then one more frame to handle its answer.
    Frames(3, UsdCurrency::RETRY_TIME + 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Frames(1, 0.001);
    EXPECT_EQ(UsdCurrency::RequestCount(), requests);
    // The mirror would have served valid rates, so zero hits shows that the status of the first
    // answer decided the matter and not its content.
    EXPECT_EQ(server.ratesHits, 0);
    EXPECT_TRUE(UsdCurrency::UsdConversionRate().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning, server.Url("/portal") + " answered without any exchange rate"), 1);
}

TEST_F(UsdDownload, ThePrimaryAnsweringLeavesTheMirrorAlone) {
    // The failing address serves as the mirror here, so failHits counts any request that goes past
    // the primary.
    UsdCurrency::Initialize({server.Url("/rates"), server.Url("/fail")});
    ASSERT_TRUE(StepUntil([this] { return Filled(); }));
    Frames(2, 40.0);
    EXPECT_EQ(server.failHits, 0);
}

TEST_F(UsdDownload, BothFailingRetriesAfterThirtySecondsOfRealTimeWhileTheGameIsPaused) {
    server.ratesUp = false;
    engine::Time::SetTimeScale(0.0f);
    UsdCurrency::Initialize({server.Url("/fail"), server.Url("/rates")});
    // Taken after Initialize, so the download routine is included. That is why the last check of
    // this test expects one fewer.
    const size_t routines = world.Routines().RunningCount();
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(StepUntil([&] { return server.ratesHits == round; })) << "round " << round;
        // The mirror's answer is in; the next frame resumes the routine into its wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Frames(1, 0.001);
        EXPECT_EQ(server.failHits, round);
        // 29.5 seconds leave the routine waiting; the 0.6 seconds below bring it to 30.1, past the
        // limit. The time scale is 0, so only a wait in unscaled time can run out.
        Frames(1, UsdCurrency::RETRY_TIME - 0.5);
        EXPECT_EQ(server.failHits, round) << "still waiting in round " << round;
        Frames(1, 0.6);
        EXPECT_TRUE(StepUntil([&] { return server.failHits == round + 1; })) << "round " << round;
        EXPECT_EQ(world.Routines().RunningCount(), routines) << "retries loop inside the one routine";
    }
    EXPECT_TRUE(UsdCurrency::UsdConversionRate().empty());

    // The loop ended with the primary asked a fourth time. The frames of StepUntil are too short
    // for another full wait, so the table is filled by the mirror request of that same round.
    server.ratesUp = true;
    EXPECT_TRUE(StepUntil([this] { return Filled(); }));
    EXPECT_EQ(world.Routines().RunningCount(), routines - 1) << "the download ended with the table filled";
}

TEST_F(UsdDownload, ASecondInitializeStopsTheFirstDownloadAndEmptiesTheTable) {
    // Fills the table first, so that finding it empty after Initialize means something.
    ASSERT_EQ(UsdCurrency::ParseRate(RATE_FILE), 3);
    server.ratesUp = false;
    UsdCurrency::Initialize({server.Url("/fail"), server.Url("/fail")});
    EXPECT_TRUE(UsdCurrency::UsdConversionRate().empty());
    // Both addresses lead to /fail, so two hits mean that the first round has asked each of them
    // once.
    ASSERT_TRUE(StepUntil([&] { return server.failHits == 2; }));
    const size_t routines = world.Routines().RunningCount();
    UsdCurrency::Initialize({server.Url("/rates"), server.Url("/rates")});
    EXPECT_EQ(world.Routines().RunningCount(), routines) << "one download at a time";
    // These 120 seconds would wake the first download if it still waited. The second one uses only
    // /rates, so any rise of failHits would have to come from the first.
    Frames(3, 40.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(1, 0.001);
    EXPECT_EQ(server.failHits, 2) << "the first download was stopped";
}

TEST_F(UsdDownload, TheAddressesComeFromTheSettingsAsset) {
    // The asset has to be on disk before Load is called. The failing address is listed first and
    // the working one second.
    assets.Write("resources/QuorvalMasterSettings.json",
                 R"({"kind": "Quorval.Master.Settings", "fields": {"AnalyticsSettings": {"UsdRateUris": [")" +
                     server.Url("/fail") + R"(", ")" + server.Url("/rates") + R"("]}}})");
    std::shared_ptr<const Settings> settings = engine::Resources::Load<Settings>(Settings::AssetName);
    ASSERT_TRUE(settings);
    {
        // Takes the log output while Analytics starts with an empty second argument; nothing is
        // asserted on it.
        engine::LogCapture noAdProvider;
        Analytics::Initialize(settings->AnalyticsSettings, {}); // starts the download
    }
    EXPECT_EQ(UsdCurrency::UsdRateUris(), settings->AnalyticsSettings.UsdRateUris);
    EXPECT_TRUE(StepUntil([this] { return Filled(); }));
    // One hit on the first address, with the table filled from the second, shows that the list's
    // order was kept.
    EXPECT_EQ(server.failHits, 1);

    // Anything but exactly two addresses is refused, naming the file and the field. (Resources keep what
    // they loaded for the world, so this one goes under another name.)
    assets.Write(
        "resources/OneAddress.json",
        R"({"kind": "Quorval.Master.Settings", "fields": {"AnalyticsSettings": {"UsdRateUris": ["x"]}}})");
    engine::LogCapture capture;
    EXPECT_FALSE(engine::Resources::Load<Settings>("OneAddress"));
    EXPECT_TRUE(capture.Contains("OneAddress.json"));
    EXPECT_TRUE(capture.Contains("UsdRateUris"));
}

} // namespace
