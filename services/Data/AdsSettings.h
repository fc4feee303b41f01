#pragma once

#include "engine/core/Color.h"
#include "engine/core/FieldRegistry.h"
#include "sdk/ads/BannerPosition.h"
#include "services/Ads/AdType.h"

#include <string>
#include <vector>

namespace Quorval::Master {

// Advertisement settings of the services settings asset. Durations are whole seconds. The record handed
// to Ads::Initialize is the one the run-time switches of Ads change.
struct AdsSettings {
    // The ad mediation provider's part.
    struct AppLovinSettings {
        // Ad unit ids of one format; the age-restricted ids replace the plain ones while the age restriction
        // is on. Designer data; never logged.
        struct UnitId {
            std::string Android;
            std::string AndroidAgeRestricted;
            std::string Ios;
            std::string IosAgeRestricted;

            static void RegisterFields(engine::FieldRegistry<UnitId>& r) {
                r.Field("Android", &UnitId::Android)
                    .Secret()
                    .Field("AndroidAgeRestricted", &UnitId::AndroidAgeRestricted)
                    .Secret()
                    .Field("Ios", &UnitId::Ios)
                    .Secret()
                    .Field("IosAgeRestricted", &UnitId::IosAgeRestricted)
                    .Secret();
            }
        };

        // Kinds preloaded one after another once the SDK has initialised.
        std::vector<AdType> AutoLoad{AdType::Banner, AdType::Interstitial, AdType::Rewarded, AdType::AppOpen};
        // Handed to the SDK before it starts; kept in memory only, never logged.
        std::string SdkKey;
        bool AddVersionToPlacement = true;
        engine::Color BannerBackgroundColor{1.0f, 1.0f, 1.0f, 0.0f};
        bool DisableBannerAutoRefresh = false;
        bool AdaptiveBanner = false;
        int BannerWidth = 320;
        sdk::ads::BannerPosition BannerPosition = sdk::ads::BannerPosition::BottomCenter;
        UnitId InterstitialId;
        UnitId RewardedId;
        UnitId AppOpenId;
        UnitId BannerId;
        // Consent flags handed to the SDK once it has initialised.
        bool HasUserConsent = true;
        bool DoNotSell = false;

        static void RegisterFields(engine::FieldRegistry<AppLovinSettings>& r) {
            r.Field("AutoLoad", &AppLovinSettings::AutoLoad)
                .Field("SdkKey", &AppLovinSettings::SdkKey)
                .Secret()
                .Field("AddVersionToPlacement", &AppLovinSettings::AddVersionToPlacement)
                .Field("BannerBackgroundColor", &AppLovinSettings::BannerBackgroundColor)
                .Field("DisableBannerAutoRefresh", &AppLovinSettings::DisableBannerAutoRefresh)
                .Field("AdaptiveBanner", &AppLovinSettings::AdaptiveBanner)
                .Field("BannerWidth", &AppLovinSettings::BannerWidth)
                .Field("BannerPosition", &AppLovinSettings::BannerPosition)
                .Field("InterstitialId", &AppLovinSettings::InterstitialId)
                .Field("RewardedId", &AppLovinSettings::RewardedId)
                .Field("AppOpenId", &AppLovinSettings::AppOpenId)
                .Field("BannerId", &AppLovinSettings::BannerId)
                .Field("HasUserConsent", &AppLovinSettings::HasUserConsent)
                .Field("DoNotSell", &AppLovinSettings::DoNotSell);
        }
    };

    bool Log = false;
    // Interstitial cooldown of the first launch after installation only.
    int FirstInterFirstSessionCooldown = 90;
    // Interstitial cooldown of every later launch, and after each completed interstitial or app-open ad.
    int InterCooldown = 60;
    bool DropInterTimerAfterRewarded = true;
    int InterCooldownAfterReward = 60;
    bool FakeAdIfNotInterstitial = true;
    bool FakeAdIfNotReward = false;
    bool FakeAdIfNotAppopen = false;
    bool AppOpenAdsActive = true;
    // A resume shows an app-open ad only after strictly more than this time in the background.
    int AppOpenAdsCooldown = 3;
    std::string AppOpenPlacement = "int_appopen";
    bool AdSkippedAppOpenActive = false;
    int AdSkippedThreshold = 5;
    bool ShowBannerOnStart = true;
    bool NeverSleep = false;
    int SleepTimeout = 300;
    // Real-time pause between two connectivity probes.
    int PingNetworkCooldown = 5;
    AppLovinSettings AppLovin;

    static void RegisterFields(engine::FieldRegistry<AdsSettings>& r) {
        r.Field("Log", &AdsSettings::Log)
            .Field("FirstInterFirstSessionCooldown", &AdsSettings::FirstInterFirstSessionCooldown)
            // Assets written before the rename keep working.
            .Field("FirstSessionInterCooldown", &AdsSettings::FirstInterFirstSessionCooldown)
            .Field("InterCooldown", &AdsSettings::InterCooldown)
            .Field("InterCooldownAfterRest", &AdsSettings::InterCooldown)
            .Field("DropInterTimerAfterRewarded", &AdsSettings::DropInterTimerAfterRewarded)
            .Field("InterCooldownAfterReward", &AdsSettings::InterCooldownAfterReward)
            .Field("FakeAdIfNotInterstitial", &AdsSettings::FakeAdIfNotInterstitial)
            .Field("FakeAdIfNotReward", &AdsSettings::FakeAdIfNotReward)
            .Field("FakeAdIfNotAppopen", &AdsSettings::FakeAdIfNotAppopen)
            .Field("AppOpenAdsActive", &AdsSettings::AppOpenAdsActive)
            .Field("AppOpenAdsCooldown", &AdsSettings::AppOpenAdsCooldown)
            .Field("AppOpenPlacement", &AdsSettings::AppOpenPlacement)
            .Field("AdSkippedAppOpenActive", &AdsSettings::AdSkippedAppOpenActive)
            .Field("AdSkippedThreshold", &AdsSettings::AdSkippedThreshold)
            .Field("ShowBannerOnStart", &AdsSettings::ShowBannerOnStart)
            .Field("NeverSleep", &AdsSettings::NeverSleep)
            .Field("SleepTimeout", &AdsSettings::SleepTimeout)
            .Field("PingNetworkCooldown", &AdsSettings::PingNetworkCooldown)
            .Field("AppLovin", &AdsSettings::AppLovin);
    }
};

} // namespace Quorval::Master
