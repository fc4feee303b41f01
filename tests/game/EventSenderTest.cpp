/*
 * Checks the names and JSON payloads that an EventSender hands to the analytics SDK, and that a
 * second sender gives way to the first. The fixture activates an SDK object on a scratch
 * directory, publishes it as the shared one and then adds the sender. The tests call report
 * methods and read the newest record back through Last().
 */
#include "GameFixture.h"

#include "game/Analytics/EventSender.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace {

using namespace Tumblewick;

class EventSenderTest : public ::testing::Test {
protected:
    EventSenderTest() : analytics(dir.Path()) {
        sdk::analytics::ActivationConfig config;
        config.ApiKey = "test-key";
        analytics.Activate(config);
        sdk::analytics::AnalyticsSdk::SetShared(&analytics);
        sender = engine::GameObject::Create("EventSender")->AddComponent<EventSender>();
    }
    // This body runs before the members are destroyed, so the shared pointer is cleared while
    // `analytics` still exists and is not left dangling.
    ~EventSenderTest() override { sdk::analytics::AnalyticsSdk::SetShared(nullptr); }

    // The last recorded event as {"event": name, "payload": parsed payload or null}.
    std::pair<std::string, std::string> Last() {
        auto records = analytics.Records();
        EXPECT_FALSE(records.empty());
        // A failed EXPECT does not leave the function, and back() on an empty list is undefined,
        // so the empty case returns a blank pair.
        if (records.empty())
            return {};
        const auto& r = records.back();
        std::string payload = r.contains("payload") && !r["payload"].is_null() ? r["payload"].dump() : "";
        return {r.value("event", std::string()), payload};
    }

    // Declared before `analytics`, which is constructed from its path; the reverse order of
    // destruction removes the directory last.
    game_tests::ScratchDataDir dir;
    engine::World world;
    sdk::analytics::AnalyticsSdk analytics;
    EventSender* sender = nullptr;
};

TEST_F(EventSenderTest, EventsCarryTheirNamesAndPayloads) {
    sender->ReportTutorialSteps("\"save-money-for-ragdoll\"");
    EXPECT_EQ(Last(), (std::pair<std::string, std::string>{"TutorialStep", R"({"Step":"save-money-for-ragdoll"})"}));
    sender->ReportInterstitialAttempt(true, "cooldown");
    EXPECT_EQ(Last(), (std::pair<std::string, std::string>{"InterstitialAttempt",
                                                           R"({"WasShown":true,"Reason":"cooldown"})"}));
    // The interval goes in as a number but is recorded as the string "3".
    sender->ReportAdIntervalGroup(3);
    EXPECT_EQ(Last(), (std::pair<std::string, std::string>{"AdIntervalGroup", R"({"Interval":"3"})"}));
    sender->ReportVideoAdsStarted("rewarded", "result_multiplier", "ok", false);
    EXPECT_EQ(Last().second, R"({"rewarded":{"result_multiplier":{"ok":{"Network":false}}}})");
    sender->ReportFirstRun();
    EXPECT_EQ(Last().first, "{\"First run\": done}");
    sender->ReportFirstFinish();
    EXPECT_EQ(Last().first, "{\"First finish\": done}");
    sender->ReportTutorialComplete();
    EXPECT_EQ(Last().first, "TutorialComplete");
}

TEST_F(EventSenderTest, FirstInstanceWinsAndASecondDestroysItself) {
    EXPECT_EQ(EventSender::Instance(), sender);
    engine::GameObject::Create("Second")->AddComponent<EventSender>();
    EXPECT_EQ(EventSender::Instance(), sender);
    world.StepFrames(1);
    EXPECT_EQ(world.Find("Second"), nullptr);
}

} // namespace
