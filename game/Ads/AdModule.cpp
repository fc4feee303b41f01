/*
 * Runs the timer that interrupts play with an ad break. Update tests the conditions each frame and
 * BeginBreak disarms the timer and opens the panel; the panel's event leads to
 * ShowInterstitialWithIntervalCheck, and OnAdEnd resumes the game and arms the timer again.
 * _lastAdShowTime is shared by all modules, so a break, warning or reward handled by one delays
 * the others too. The no-ads flag is read afresh from the save layer at each test.
 */
#include "game/Ads/AdModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "game/Ads/AdBreakPanel.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/BannerVisibilityService.h"
#include "game/Ads/NetworkReachabilityChecker.h"
#include "game/Ads/NetworkWarningPanel.h"
#include "game/Save/SaveManager.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"

namespace Tumblewick {

void AdModule::RegisterFields(engine::FieldRegistry<AdModule>& r) {
    r.Field("_adCooldown", &AdModule::_adCooldown)
        .Field("_adBreakPanel", &AdModule::_adBreakPanel)
        .Field("_networkWarningPanel", &AdModule::_networkWarningPanel);
}

using Quorval::Master::Ads;
using Quorval::Master::AdType;

namespace {
constexpr int32_t kMinimumCooldown = 60;
}

const engine::MethodTable* AdModule::Methods() const {
    static const engine::MethodTable table = engine::MethodTable::Of<AdModule>(Component::Methods())
                                                 .Add("ShowBaner", &AdModule::ShowBaner)
                                                 .Add("HideBanner", &AdModule::HideBanner)
                                                 .Add("RefreshAppOpenState", &AdModule::RefreshAppOpenState)
                                                 .Add("SwitchOffAd", &AdModule::SwitchOffAd)
                                                 .Add("SkipNextAppOpen", &AdModule::SkipNextAppOpen)
                                                 .Add("ShowInterstitialWithIntervalCheck",
                                                      &AdModule::ShowInterstitialWithIntervalCheck)
                                                 .Add("OnAdEnd", &AdModule::OnAdEnd);
    return &table;
}

// Without the save layer the answer is false, so breaks are treated as allowed.
bool AdModule::IsAdOff() const {
    SaveManager* save = SaveManager::Instance();
    return save && save->InAppData && save->InAppData->RemoveInterstitial();
}

// Strictly more than the cooldown: with 60 seconds and a last time of 100, it is false at 160 and
// true just after. As the shared time starts at 0, the first break also waits a full cooldown.
bool AdModule::EnouthTimeFormLastAD() const {
    return engine::Time::Now() - _lastAdShowTime > static_cast<float>(_adCooldown);
}

// The caller passes the flag that belongs to the missing piece, so a test repeated every frame
// logs it once. OnEnable clears the flags.
void AdModule::ReportMissing(bool& reported, const std::string& what) {
    if (reported)
        return;
    reported = true;
    engine::LogError("[AdModule] '" + gameObject().Name() + "' " + what);
}

void AdModule::OnEnable() {
    _reportedNoChecker = _reportedNoBreakPanel = _reportedNoWarningPanel = false;
    if (AdBreakPanel* panel = _adBreakPanel.Get())
        panel->BreakShowEnds.Add(this, &AdModule::ShowInterstitialWithIntervalCheck);
    if (SaveManager* save = SaveManager::Instance(); save && save->InAppData) {
        save->InAppData->DataChanged.Add(this, &AdModule::OnInAppDataChanged);
        RefreshAppOpenState();
    }
    // Raises values from scene data to the minimum: 30 becomes 60, 90 stays.
    if (_adCooldown < kMinimumCooldown)
        _adCooldown = kMinimumCooldown;
    if (!IsAdOff())
        Arm();
    if (sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared()) {
        engine::Ref<AdModule> self(this);
        // Only the granted-reward slot is used; the first one, for loaded ads, is left empty.
        _rewardNotices = sdk->SubscribeRewardedNotices({}, [self](const std::string&) {
            if (AdModule* module = self.Get())
                module->OnRewardGranted();
        });
    }
}

void AdModule::OnDisable() {
    if (AdBreakPanel* panel = _adBreakPanel.Get())
        panel->BreakShowEnds.Remove(this, &AdModule::ShowInterstitialWithIntervalCheck);
    if (SaveManager* save = SaveManager::Instance(); save && save->InAppData)
        save->InAppData->DataChanged.Remove(this, &AdModule::OnInAppDataChanged);
    _rewardNotices.Unsubscribe();
    _adCooldownActive = false;
}

void AdModule::Start() {
    ShowBaner();
}

void AdModule::Arm() {
    _adCooldownActive = true;
}

bool AdModule::IsOnline() {
    // The checker in the scene is preferred; the direct platform reading stands in for it, with
    // one warning per enable.
    if (NetworkReachabilityChecker* checker = NetworkReachabilityChecker::Instance())
        return checker->CheckNetworkReachability();
    if (!_reportedNoChecker) {
        _reportedNoChecker = true;
        engine::LogWarning("[AdModule] No NetworkReachabilityChecker in the scene: the platform's reachability "
                           "is read directly.");
    }
    return NetworkReachabilityChecker::PlatformReachable();
}

void AdModule::Update() {
    // Comes before the early returns, so rewards are handled while the timer is disarmed too, and
    // one granted now restarts the interval before it is tested.
    _rewardNotices.Deliver();
    if (!_adCooldownActive || IsAdOff() || !EnouthTimeFormLastAD())
        return;
    // Never over a pause (the results screen, another break) or a screen that blocks interstitials.
    if (engine::Time::TimeScale() == 0.0f)
        return;
    if (BannerVisibilityService* blockers = BannerVisibilityService::Instance();
        blockers && blockers->IsInterstitialBlocked())
        return;
    // Tested before the ad's readiness, so being offline leads to the warning and not to a silent
    // wait for an ad.
    if (!IsOnline()) {
        OpenOfflineWarning();
        return;
    }
    if (Ads::IsAdReady(AdType::Interstitial))
        BeginBreak();
}

// Leaves the timer armed, unlike BeginBreak; moving the shared time forward is what keeps the
// warning from opening again in the next frame.
void AdModule::OpenOfflineWarning() {
    // The next test comes a full cooldown later, with or without a warning to show.
    _lastAdShowTime = engine::Time::Now();
    NetworkWarningPanel* warning = _networkWarningPanel.Get();
    if (!warning) {
        ReportMissing(_reportedNoWarningPanel, "has no _networkWarningPanel: the offline warning is skipped.");
        return;
    }
    warning->gameObject().SetActive(true);
}

void AdModule::BeginBreak() {
    AdBreakPanel* panel = _adBreakPanel.Get();
    if (!panel) {
        ReportMissing(_reportedNoBreakPanel, "has no _adBreakPanel: ad breaks are skipped.");
        return;
    }
    // Disarmed for the length of the break, so Update cannot open a second one; OnAdEnd arms it
    // again.
    _adCooldownActive = false;
    panel->gameObject().SetActive(true);
}

// Answers the panel's countdown. The game is paused at this point, so the paths that show no ad
// call OnAdEnd themselves; without that the time scale would stay at 0.
void AdModule::ShowInterstitialWithIntervalCheck(const std::string& placement) {
    // Tested again because things can change during the countdown: the no-ads flag may be set, or
    // a granted reward may have restarted the interval.
    if (IsAdOff() || !EnouthTimeFormLastAD()) {
        OnAdEnd();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        engine::LogError("[AdModule] No AdsManager: the break ends without an interstitial.");
        OnAdEnd();
        return;
    }
    engine::Ref<AdModule> self(this);
    // The result is ignored: shown or not, the break ends the same way.
    ads->ShowInterstitial(
        [self](bool) {
            if (AdModule* module = self.Get())
                module->OnAdEnd();
        },
        placement, this);
}

// The common end of a break. The interval counts from here, not from the break's start, and the
// timer stays off if ads were switched off meanwhile.
void AdModule::OnAdEnd() {
    _lastAdShowTime = engine::Time::Now();
    engine::Time::SetTimeScale(1.0f);
    if (AdBreakPanel* panel = _adBreakPanel.Get(); panel && panel->gameObject().activeSelf())
        panel->gameObject().SetActive(false);
    if (!IsAdOff())
        Arm();
}

void AdModule::ShowBaner() {
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowBanner();
    else
        engine::LogError("[AdModule] No AdsManager: the banner is not shown.");
}

void AdModule::HideBanner() {
    Ads::HideBanner();
}

void AdModule::RefreshAppOpenState() {
    if (AdsManager* ads = AdsManager::Instance())
        ads->RefreshAppOpenState();
    else
        engine::LogError("[AdModule] No AdsManager: app-open ads are left as they are.");
}

void AdModule::SwitchOffAd() {
    RefreshAppOpenState();
    HideBanner();
    _adCooldownActive = false;
}

void AdModule::SkipNextAppOpen() {
    Ads::SkipNextAppOpen();
}

// Watching a rewarded ad counts like a break: with a 60 second cooldown, a reward at 150 puts the
// next break after 210.
void AdModule::OnRewardGranted() {
    _lastAdShowTime = engine::Time::Now();
    if (!IsAdOff())
        Arm();
}

// Applies the no-ads flag when the in-app data changes: set, it hides the banner and stops the
// timer; not set, it arms the timer.
void AdModule::OnInAppDataChanged() {
    RefreshAppOpenState();
    if (IsAdOff()) {
        RefreshAppOpenState();
        HideBanner();
        _adCooldownActive = false;
    } else {
        Arm();
    }
}

} // namespace Tumblewick
