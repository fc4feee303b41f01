#pragma once

#include "ProviderFixture.h"

#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/attribution/AttributionSdk.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Analytics.h"
#include "services/Analytics/UsdCurrency.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace services_tests {

// A closed port on this machine: the exchange-rate download fails at once and nothing leaves it.
inline std::array<std::string, 2> LoopbackRateUris() {
    return {"http://127.0.0.1:9/usd.json", "http://127.0.0.1:9/usd-mirror.json"};
}

// Puts the facade back to no providers (what they handed to the main thread is dropped) and stops the
// exchange-rate download.
inline void StopAnalytics() {
    Quorval::Master::AnalyticsSettings none;
    none.UsdRateUris = LoopbackRateUris();
    Quorval::Master::Analytics::Initialize(none, {});
    Quorval::Master::UsdCurrency::Reset();
}

// The ad, analytics and attribution SDK stand-ins on the manual clock, recording into a scratch folder and
// published for the layer; the attribution SDK listens to the ad SDK.
class AnalyticsTest : public SdkTest {
protected:
    static constexpr const char* APPMETRICA_KEY = "am-key-9c1f";
    static constexpr const char* TENJIN_KEY = "tj-key-7d2e";

    AnalyticsTest() { MakeAnalyticsSdks(); }
    ~AnalyticsTest() override {
        StopAnalytics();
        attributionSdk->Shutdown();
        sdk::analytics::AnalyticsSdk::SetShared(nullptr);
        sdk::attribution::AttributionSdk::SetShared(nullptr);
    }

    // Settings with both keys and loopback rate addresses; the ad units have ids and preload nothing, so no ad shows unasked.
    static Quorval::Master::AnalyticsSettings KeyedSettings() {
        Quorval::Master::AnalyticsSettings s;
        s.AppMetrica.ApiKey = APPMETRICA_KEY;
        s.Tenjin.ApiKeyAndroid = TENJIN_KEY;
        s.UsdRateUris = LoopbackRateUris();
        return s;
    }
    static Quorval::Master::AdsSettings QuietAdsSettings() {
        Quorval::Master::AdsSettings s = UnitSettings();
        s.AppLovin.AutoLoad.clear();
        return s;
    }

    // A fresh pair of analytics and attribution SDKs in the same folder (a second launch of the app).
    void MakeAnalyticsSdks(sdk::attribution::AttributionConfig config = {}) {
        if (attributionSdk)
            attributionSdk->Shutdown();
        attributionSdk.reset();
        analyticsSdk.reset();
        analyticsSdk = std::make_unique<sdk::analytics::AnalyticsSdk>(records.path);
        sdk::analytics::AnalyticsSdk::SetShared(analyticsSdk.get());
        attributionSdk = std::make_unique<sdk::attribution::AttributionSdk>(records.path, config, sdk.get(), clock);
        sdk::attribution::AttributionSdk::SetShared(attributionSdk.get());
    }

    // SDK time moves on and both SDK threads have done what is due (these hide SdkTest's, which wait for
    // the ad SDK alone).
    void SdkMs(std::int64_t ms) {
        clock->Advance(ms);
        ASSERT_TRUE(sdk->WaitIdle());
        ASSERT_TRUE(attributionSdk->WaitIdle());
    }
    void Step(std::int64_t ms) {
        SdkMs(ms);
        Frames(1);
    }

    // Start-up as Startup::OnLoad runs it; nothing of the ad SDK has happened yet.
    void Launch(const Quorval::Master::AnalyticsSettings& analytics = KeyedSettings(),
                const Quorval::Master::AdsSettings& ads = QuietAdsSettings()) {
        Quorval::Master::Ads::Initialize(ads);
        Quorval::Master::Analytics::Initialize(analytics);
    }
    // The ad SDK reports that it is up and the game runs the frame that delivers it.
    void AdSdkUp() { Step(100); }
    // The attribution information answers (800 ms by default) and reaches the main thread.
    void AttributionAnswers() { Step(800); }

    // Records of each stand-in, in order; `type` filters on the member "type" ("" keeps events only).
    std::vector<nlohmann::ordered_json> AnalyticsRecords(const std::string& type) const {
        std::vector<nlohmann::ordered_json> out;
        for (const nlohmann::ordered_json& r : analyticsSdk->Records())
            if (type.empty() ? r.contains("event") : r.value("type", "") == type)
                out.push_back(r);
        return out;
    }
    std::vector<nlohmann::ordered_json> AttributionRecords(const std::string& type) const {
        std::vector<nlohmann::ordered_json> out;
        for (const nlohmann::ordered_json& r : attributionSdk->Records())
            if (r.value("type", "") == type)
                out.push_back(r);
        return out;
    }
    // "name" or "name {payload}" for every event the analytics SDK took.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> out;
        for (const nlohmann::ordered_json& r : AnalyticsRecords(""))
            out.push_back(r["event"].get<std::string>() + (r.contains("payload") ? " " + r["payload"].dump() : ""));
        return out;
    }
    // "name" or "name=value" for every event the attribution SDK took.
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> out;
        for (const nlohmann::ordered_json& r : AttributionRecords("event"))
            out.push_back(r["event"].get<std::string>() +
                          (r.contains("value") ? "=" + r["value"].get<std::string>() : ""));
        return out;
    }

    ScratchDir records;
    std::unique_ptr<sdk::analytics::AnalyticsSdk> analyticsSdk;
    std::unique_ptr<sdk::attribution::AttributionSdk> attributionSdk;
};

} // namespace services_tests
