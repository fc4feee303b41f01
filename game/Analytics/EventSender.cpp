/*
 * Joins small JSON payloads as text and hands them to the analytics SDK as named events. The
 * report methods go through one of two Send overloads, which look the SDK up afresh on each call,
 * so an event raised while there is none is logged and lost, not queued. Sending uses no member
 * state; only Awake does, when it claims the single instance.
 */
#include "game/Analytics/EventSender.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace Tumblewick {
namespace {

const char* Lower(bool value) { return value ? "true" : "false"; }

sdk::analytics::AnalyticsSdk* Sdk() {
    sdk::analytics::AnalyticsSdk* analytics = sdk::analytics::AnalyticsSdk::Shared();
    if (!analytics)
        engine::LogWarning("[EventSender] No analytics SDK; the event is dropped.");
    return analytics;
}

} // namespace

// The first component to wake claims the instance. A later one destroys its own object and returns
// before touching _instance, so the first stays in place.
void EventSender::Awake() {
    if (_instance) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void EventSender::Send(const std::string& name) {
    if (auto* analytics = Sdk())
        analytics->ReportEvent(name);
}

void EventSender::Send(const std::string& name, const std::string& payload) {
    if (auto* analytics = Sdk())
        analytics->ReportEvent(name, payload);
}

// The step is inserted without quotes: "3" gives {"Step": 3}, while a text step must bring its
// own.
void EventSender::ReportTutorialSteps(const std::string& step) { Send("TutorialStep", "{\"Step\": " + step + "}"); }

void EventSender::ReportTutorialComplete() { Send("TutorialComplete", "{}"); }

void EventSender::ReportFirstRun() { Send("{\"First run\": done}"); }

void EventSender::ReportFirstFinish() { Send("{\"First finish\": done}"); }

void EventSender::ReportInterstitialAttempt(bool wasShown, const std::string& reason) {
    Send("InterstitialAttempt",
         std::string("{\"WasShown\": ") + Lower(wasShown) + ", \"Reason\": \"" + reason + "\"}");
}

// The three texts become nested keys, so "rewarded", "shop", "start" and true give {"rewarded":
// {"shop": {"start": {"Network": true }}}}. The four closing braces must match the levels opened.
std::string EventSender::VideoAdsPayload(const std::string& adType, const std::string& placement,
                                         const std::string& result, bool connection) {
    return "{\"" + adType + "\": {\"" + placement + "\": {\"" + result + "\": {\"Network\": " + Lower(connection) +
           " }}}}";
}

void EventSender::ReportVideoAdsAvailable(const std::string& adType, const std::string& placement,
                                          const std::string& result, bool connection) {
    Send("VideoAdsAvailable", VideoAdsPayload(adType, placement, result, connection));
}

void EventSender::ReportVideoAdsStarted(const std::string& adType, const std::string& placement,
                                        const std::string& result, bool connection) {
    Send("VideoAdsStarted", VideoAdsPayload(adType, placement, result, connection));
}

void EventSender::ReportVideoAdsSuccess(const std::string& adType, const std::string& placement,
                                        const std::string& result, bool connection) {
    Send("VideoAdsSuccess", VideoAdsPayload(adType, placement, result, connection));
}

// Doubled braces come out as literal ones around the {0} placeholder; group 2 gives {"Interval":
// "2"}, with the number sent as text.
void EventSender::ReportAdIntervalGroup(int32_t adIntervalGroup) {
    Send("AdIntervalGroup", engine::Format("{{\"Interval\": \"{0}\"}}", adIntervalGroup));
}

} // namespace Tumblewick
