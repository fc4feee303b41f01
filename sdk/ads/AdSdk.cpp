/*
 * Forwards the public ad calls to one shared core, which holds the state and the scheduler whose
 * thread raises the callbacks. Consent flags, key and host hooks are stored straight into the core
 * under its mutex, full-screen calls go to core methods tagged with their format, and simple
 * banner setters hand a small edit to WithBanner. The instance published for static access is kept
 * apart, in a process-wide atomic pointer.
 */
#include "sdk/ads/AdSdk.h"

#include "sdk/ads/AdSdkCore.h"

#include <atomic>

namespace sdk::ads {
namespace {
// Not owning. The atomic covers the pointer alone, so a caller of Shared must be finished with the
// instance before it is destroyed.
std::atomic<AdSdk*> sharedSdk{nullptr};
} // namespace

AdSdk::AdSdk(AdsConfig config, std::shared_ptr<SdkClock> clock)
    : _core(std::make_shared<AdSdkCore>(std::move(config), std::move(clock))) {}

AdSdk::~AdSdk() {
    // Stopped explicitly, because another owner of the core could keep it and its scheduler alive
    // past this object.
    Shutdown();
    AdSdk* self = this;
    // Clears the pointer only if it still names this instance: with A published and then B,
    // destroying A leaves B in place. A failed exchange overwrites its first argument, hence the
    // local copy.
    sharedSdk.compare_exchange_strong(self, nullptr);
}

void AdSdk::Shutdown() { _core->scheduler.Shutdown(); }

AdSdkCallbacks& AdSdk::Callbacks() { return _core->callbacks; }

RewardedNotices AdSdk::SubscribeRewardedNotices(RewardedNotices::Handler onLoaded,
                                                RewardedNotices::Handler onRewardGranted) {
    return RewardedNotices(_core, std::move(onLoaded), std::move(onRewardGranted));
}

void AdSdk::SetShared(AdSdk* sdk) { sharedSdk.store(sdk); }
AdSdk* AdSdk::Shared() { return sharedSdk.load(); }

void AdSdk::SetSdkKey(const std::string& sdkKey) {
    std::lock_guard lock(_core->mutex);
    _core->sdkKey = sdkKey;
}

void AdSdk::InitializeSdk() { _core->Initialize(); }
bool AdSdk::IsInitialized() const { return _core->initialized.load(); }

SdkConfiguration AdSdk::GetSdkConfiguration() const {
    // Read once, so the country code and the success flag agree even if initialisation finishes
    // during the call.
    bool up = IsInitialized();
    return SdkConfiguration{up ? _core->config.CountryCode : std::string(), up};
}

void AdSdk::SetHasUserConsent(bool hasConsent) {
    std::lock_guard lock(_core->mutex);
    _core->hasUserConsent = hasConsent;
}

bool AdSdk::HasUserConsent() const {
    std::lock_guard lock(_core->mutex);
    return _core->hasUserConsent;
}

void AdSdk::SetDoNotSell(bool doNotSell) {
    std::lock_guard lock(_core->mutex);
    _core->doNotSell = doNotSell;
}

bool AdSdk::IsDoNotSell() const {
    std::lock_guard lock(_core->mutex);
    return _core->doNotSell;
}

void AdSdk::LoadInterstitial(const std::string& adUnitId) { _core->Load(AdFormat::Interstitial, adUnitId); }
bool AdSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return _core->IsReady(AdFormat::Interstitial, adUnitId);
}
void AdSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string&) {
    _core->Show(AdFormat::Interstitial, adUnitId, placement);
}

void AdSdk::LoadRewardedAd(const std::string& adUnitId) { _core->Load(AdFormat::Rewarded, adUnitId); }
bool AdSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return _core->IsReady(AdFormat::Rewarded, adUnitId);
}
void AdSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    _core->Show(AdFormat::Rewarded, adUnitId, placement);
}

void AdSdk::LoadAppOpenAd(const std::string& adUnitId) { _core->Load(AdFormat::AppOpen, adUnitId); }
bool AdSdk::IsAppOpenAdReady(const std::string& adUnitId) const {
    return _core->IsReady(AdFormat::AppOpen, adUnitId);
}
void AdSdk::ShowAppOpenAd(const std::string& adUnitId, const std::string& placement, const std::string&) {
    _core->Show(AdFormat::AppOpen, adUnitId, placement);
}

void AdSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    _core->CreateBanner(adUnitId, position);
}

// WithBanner runs the lambda before it returns, so capturing by reference works. It holds the
// core's non-recursive mutex meanwhile, so an edit must not call back into the SDK.
void AdSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    _core->WithBanner("SetBannerExtraParameter", adUnitId,
                      [&](BannerState& banner) { banner.ExtraParameters[key] = value; });
}

void AdSdk::SetBannerWidth(const std::string& adUnitId, float width) {
    _core->WithBanner("SetBannerWidth", adUnitId, [&](BannerState& banner) { banner.Width = width; });
}

void AdSdk::SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color) {
    _core->WithBanner("SetBannerBackgroundColor", adUnitId,
                      [&](BannerState& banner) { banner.BackgroundColor = color; });
}

// Cancels nothing already queued: a waiting refresh sees the cleared flag and ends there, while a
// load under way still completes.
void AdSdk::StopBannerAutoRefresh(const std::string& adUnitId) {
    _core->WithBanner("StopBannerAutoRefresh", adUnitId, [](BannerState& banner) { banner.AutoRefresh = false; });
}

// Reaches an ad only when a load fills or ShowBanner counts its impression. After that, clicks on
// the current creative keep the old placement.
void AdSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    _core->WithBanner("SetBannerPlacement", adUnitId, [&](BannerState& banner) { banner.Placement = placement; });
}

void AdSdk::ShowBanner(const std::string& adUnitId) { _core->ShowBanner(adUnitId); }

// Loads and refreshes go on while hidden. Showing the same creative again pays nothing more, but
// one that filled while hidden pays on the next ShowBanner.
void AdSdk::HideBanner(const std::string& adUnitId) {
    _core->WithBanner("HideBanner", adUnitId, [](BannerState& banner) { banner.Shown = false; });
}

void AdSdk::DestroyBanner(const std::string& adUnitId) { _core->DestroyBanner(adUnitId); }
void AdSdk::ClickBanner(const std::string& adUnitId) { _core->ClickBanner(adUnitId); }

std::optional<BannerState> AdSdk::GetBannerState(const std::string& adUnitId) const {
    return _core->GetBannerState(adUnitId);
}

std::optional<BannerView> AdSdk::ShownBanner() const { return _core->ShownBanner(); }

void AdSdk::SetFullscreenAdPresenter(std::shared_ptr<IFullscreenAdPresenter> presenter) {
    // The presenter being replaced may be destroyed under this lock, so its destructor must not
    // call the SDK.
    std::lock_guard lock(_core->mutex);
    _core->presenter = std::move(presenter);
}

void AdSdk::SetApplicationPauseListener(std::shared_ptr<IApplicationPauseListener> listener) {
    std::lock_guard lock(_core->mutex);
    _core->pauseListener = std::move(listener);
}

std::optional<FullscreenAdView> AdSdk::ShownFullscreenAd() const { return _core->ShownAd(); }

// Needs no lock, as the core's config is const.
const AdsConfig& AdSdk::Config() const { return _core->config; }
std::thread::id AdSdk::CallbackThreadId() const { return _core->scheduler.ThreadId(); }
bool AdSdk::WaitIdle(std::chrono::milliseconds timeout) { return _core->scheduler.WaitIdle(timeout); }

} // namespace sdk::ads
