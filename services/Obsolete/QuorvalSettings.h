/*
 * Describes a data asset as a flat set of public fields with in-class defaults, grouped by
 * interstitials, app-open ads, ad SDK, analytics, attribution and other providers.
 * RegisterServicesTypes registers the type as "Quorval.Services.QuorvalSettings". A newly
 * constructed object holds the defaults written here.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/attribution/AppStoreType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorval::Services {

// The package's former settings asset (asset menu "Quorval/Settings", file "QVSettings"). Still readable
// so old projects load, but nothing reads its values: the layer runs on Quorval::Master::Settings.
class QuorvalSettings : public engine::DataAsset {
public:
    static constexpr const char* MenuName = "Quorval/Settings";
    static constexpr const char* FileName = "QVSettings";
    static constexpr int MenuOrder = 1;

    // General.
    std::string privacyPolicy;
    bool neverSleep = true;
    int sleepTimeout = 0;
    bool isAdsServiceLogging = false;
    // Interstitials.
    float firstSessionInterstitialPlayCooldown = 120;
    // The default is half the first-session cooldown above: 60 against 120.
    float interstitialPlayCooldown = 60;
    bool isDropIntTimerAfterRewarded = false;
    // App Open Interstitial Parameters.
    bool isAppOpenAdsActive = false;
    // Kept apart from the two interstitial cooldowns, so changing one of them leaves this one as
    // it is.
    float appOpenAdsCooldown = 60;
    std::string appOpenPlacement;
    // Add Version To Placement / Banner Show on start.
    bool isAddVersionToPlacement = false;
    bool isShowBannerOnStartAutomatically = false;
    // Ad SDK.
    bool isAppLovinActive = true;
    // Concerns the second set of ad unit ids below, the ones whose names end in AgeRestriction.
    bool useAgeRestrictionKeys = true;
    // Sixteen ids follow: four ad formats, times two platforms, times a plain and an
    // age-restricted variant. Their defaults are placeholder texts and not empty strings, so a
    // check for emptiness does not reveal an id that was never filled in.
    std::string applovinInterstitialAdUnitIdAndroid = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string applovinInterstitialAdUnitIdAndroidAgeRestriction = "YOUR_INTERSTITIAL_AD_UNIT_ID_AGE";
    std::string applovinInterstitialAdUnitIdIOS = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string applovinInterstitialAdUnitIdIOSAgeRestriction = "YOUR_INTERSTITIAL_AD_UNIT_ID_AGE";
    std::string applovinRewardedAdUnitIdAndroid = "YOUR_REWARDED_AD_UNIT_ID";
    std::string applovinRewardedAdUnitIdAndroidAgeRestriction = "YOUR_REWARDED_AD_UNIT_ID_AGE";
    std::string applovinRewardedAdUnitIdIOS = "YOUR_REWARDED_AD_UNIT_ID";
    std::string applovinRewardedAdUnitIdIOSAgeRestriction = "YOUR_REWARDED_AD_UNIT_ID_AGE";
    std::string applovinBannerAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinBannerAdUnitIdAndroidAgeRestriction = "YOUR_BANNER_AD_UNIT_ID_AGE";
    std::string applovinBannerAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinBannerAdUnitIdIOSAgeRestriction = "YOUR_BANNER_AD_UNIT_ID_AGE";
    std::string applovinAppOpenAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinAppOpenAdUnitIdAndroidAgeRestriction = "YOUR_BANNER_AD_UNIT_ID_AGE";
    std::string applovinAppOpenAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinAppOpenAdUnitIdIOSAgeRestriction = "YOUR_BANNER_AD_UNIT_ID_AGE";
    std::string applovinSdkKey = "YOUR_SDK_KEY";
    // A separate switch from isAppOpenAdsActive above; both start false, and setting one does not
    // change the other.
    bool isApplovinOpenAdsActive = false;
    engine::Color bannerBackgroundColor{0.0f, 0.0f, 1.0f, 1.0f};
    bool isDisableBannerAutoRefresh = false;
    bool isBannerAdaptive = false;
    // Designer data can give this by name, such as "BottomCenter", because RegisterServicesTypes
    // registers the enum's names.
    sdk::ads::BannerPosition applovinBannerPosition = sdk::ads::BannerPosition::BottomCenter;
    int bannerWidth = 320;
    // Analytics SDK.
    bool isAppMetricaActive = true;
    std::string appMetricaApiKey;
    bool exceptionReporting = true;
    // Unsigned and in seconds, so the default of 120 is two minutes.
    uint32_t sessionTimeoutSec = 120;
    bool locationTracking = false;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticSending = true;
    // Attribution SDK.
    bool isTenjinActive = true;
    // Also an enum with registered names; "GooglePlay" is the text form of this default.
    sdk::attribution::AppStoreType storeType = sdk::attribution::AppStoreType::GooglePlay;
    std::string tenjinApiKeyAndroid;
    std::string tenjinApiKeyIos;
    bool requestATT = false;
    bool sendSKAD = false;
    bool isSubscribeAppLovinImpressions = true;
    bool isAppmetricaImportAttributionInfo = true;
    // Other providers.
    bool isFacebookSdkActive = true;
    // This and the next three lists are independent vectors that start empty; their declarations
    // do not tie their lengths or indexes together.
    std::vector<std::string> fbAppIdCounter;
    std::vector<std::string> facebookAppIds;
    std::vector<std::string> facebookAppLabels;
    std::vector<std::string> clientTokens;
    bool isFirebaseActive = true;

    // Static because the field table describes the type and not one asset. A field added above
    // needs its own entry there before data can set it.
    static void RegisterFields(engine::FieldRegistry<QuorvalSettings>& r);
};

} // namespace Quorval::Services
