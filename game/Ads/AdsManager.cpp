/*
 * Stands between the game and the Ads service, adding what the service is not told: the no-ads
 * flag for banners and app-open ads, and screens that block interstitials. A blocked interstitial
 * is held until the blockers clear and then goes through ShowInterstitial again. Rewarded notices
 * are delivered in Update and passed on as events, and the instance kept by Awake also serves
 * RewardedVideo.
 */
#include "game/Ads/AdsManager.h"

#include "engine/core/Log.h"
#include "game/Ads/BannerVisibilityService.h"
#include "game/Save/SaveManager.h"
#include "game/UI/RewardedVideo.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"

#include <memory>

namespace Tumblewick {

using Quorval::Master::Ads;
using Quorval::Master::AdType;

void AdsManager::Awake() {
    DontDestroyBehaviour<AdsManager>::Awake();
    // A second copy stops here, so only the kept instance becomes the provider.
    if (Instance() != this)
        return;
    engine::Ref<AdsManager> self(this);
    _providesRewardedVideo = true;
    RewardedVideo::SetProvider([self](const std::string& placement, std::function<void(bool)> onResult) {
        AdsManager* ads = self.Get();
        return ads && ads->ShowRewardVideo(placement, std::move(onResult));
    });
}

void AdsManager::OnDestroy() {
    // Only the instance that set the provider clears it; otherwise a duplicate being destroyed
    // would cut off the one still in use.
    if (_providesRewardedVideo)
        RewardedVideo::SetProvider({});
}

void AdsManager::OnEnable() {
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared();
    if (!sdk)
        return;
    engine::Ref<AdsManager> self(this);
    // Assigning drops an earlier subscription, so an enable never doubles the notices.
    _notices = sdk->SubscribeRewardedNotices(
        [self](const std::string&) {
            if (AdsManager* ads = self.Get())
                ads->OnRewardedLoaded();
        },
        [](const std::string&) {});
}

void AdsManager::OnDisable() {
    _notices.Unsubscribe();
}

void AdsManager::Update() {
    _notices.Deliver();
}

// OnFirstRewardLoaded is raised before the flag is set and ahead of OnRewardReady, which is raised
// for every loaded notice.
void AdsManager::OnRewardedLoaded() {
    if (!_isARewardLoaded)
        OnFirstRewardLoaded.Raise();
    _isARewardLoaded = true;
    OnRewardReady.Raise();
}

// When the no-ads flag cannot be read, no banner is asked for, so a player who has it set does not
// see one by mistake.
void AdsManager::ShowBanner() {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->InAppData) {
        engine::LogWarning("[AdsManager] ShowBanner without the save layer: the no-ads flag cannot be read, "
                           "no banner asked for.");
        return;
    }
    if (!save->InAppData->RemoveInterstitial())
        Ads::ShowBanner();
}

void AdsManager::HideBanner() {
    Ads::HideBanner();
}

void AdsManager::SkipNextAppOpen() {
    Ads::SkipNextAppOpen();
}

void AdsManager::RefreshAppOpenState() {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->InAppData) {
        engine::LogWarning("[AdsManager] RefreshAppOpenState without the save layer: app-open ads left as "
                           "they are.");
        return;
    }
    Ads::SetAppOpenEnabled(!save->InAppData->RemoveInterstitial());
}

// The callback may never run: it is dropped when a given caller is dead by the time of the answer.
// Without a caller it is passed on unguarded, so it must not rely on an object that can die.
void AdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string& placement,
                                  const engine::Object* caller) {
    BannerVisibilityService* blockers = BannerVisibilityService::Instance();
    if (blockers && blockers->IsInterstitialBlocked()) {
        HoldInterstitial(std::move(callback), placement, caller);
        return;
    }
    if (!caller) {
        Ads::ShowInterstitial(std::move(callback), placement);
        return;
    }
    // The answer of a shown ad comes frames later; the caller may be gone by then.
    engine::Ref<engine::Object> alive(const_cast<engine::Object*>(caller));
    Ads::ShowInterstitial(
        [alive, callback = std::move(callback)](bool shown) {
            if (alive && callback)
                callback(shown);
        },
        placement);
}

// Called only after a live BannerVisibilityService has reported a block, hence the unchecked
// dereference. Waits for the first change to unblocked, then asks once more.
void AdsManager::HoldInterstitial(std::function<void(bool)> callback, const std::string& placement,
                                  const engine::Object* caller) {
    BannerVisibilityService& blockers = *BannerVisibilityService::Instance();
    engine::Ref<BannerVisibilityService> service(&blockers);
    engine::Ref<AdsManager> self(this);
    engine::Ref<engine::Object> alive(const_cast<engine::Object*>(caller));
    // Tells a request made without a caller from one whose caller has died; alive is empty in both
    // cases, but only the second is dropped.
    const bool hasCaller = caller != nullptr;
    // The handler needs its own id to unsubscribe, yet Add returns it only after the handler is
    // built, so both share this slot.
    auto id = std::make_shared<engine::Event<bool>::SubscriptionId>();
    // Owned by this manager: a held request dies with it instead of reaching a destroyed one.
    *id = blockers.InterstitialBlockersChanged.Add(
        [service, self, alive, hasCaller, id, callback = std::move(callback), placement](bool blocked) mutable {
            if (blocked)
                return;
            // Unsubscribed before the new request, so each held request is made once.
            if (BannerVisibilityService* s = service.Get())
                s->InterstitialBlockersChanged.Remove(*id);
            AdsManager* ads = self.Get();
            if (!ads || (hasCaller && !alive))
                return;
            // Tests the blockers again, so a request blocked anew is held anew.
            ads->ShowInterstitial(std::move(callback), placement, alive.Get());
        },
        this);
}

// True means only that the request was passed on; whether the reward was earned comes through the
// callback.
bool AdsManager::ShowRewardVideo(const std::string& placement, std::function<void(bool)> callback) {
    Ads::ShowRewarded(std::move(callback), placement);
    return true;
}

bool AdsManager::IsRewardAvailable() const {
    return Ads::IsAdReady(AdType::Rewarded);
}

bool AdsManager::IsAdInterLoaded() const {
    return Ads::IsAdReady(AdType::Interstitial);
}

// Asks the service at each call and does not read _isARewardLoaded, which only records that a
// loaded notice has come.
bool AdsManager::IsARewardLoaded() const {
    return Ads::IsAdReady(AdType::Rewarded);
}

} // namespace Tumblewick
