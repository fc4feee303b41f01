/*
 * Carries two ad callbacks over to main-thread handlers through a shared inbox. A callback copies
 * the ad unit id into an action on the inbox's queue, and Deliver drains that queue on its
 * caller's thread. Callbacks and queued actions hold the inbox weakly, so neither keeps it alive
 * once the owner lets go.
 */
#include "sdk/ads/RewardedNotices.h"

#include "sdk/ads/AdSdkCore.h"

#include <utility>

namespace sdk::ads {

RewardedNotices::RewardedNotices(std::weak_ptr<AdSdkCore> core, Handler onLoaded, Handler onRewardGranted)
    : _core(std::move(core)), _inbox(std::make_shared<Inbox>()) {
    _inbox->onLoaded = std::move(onLoaded);
    _inbox->onRewardGranted = std::move(onRewardGranted);
    std::shared_ptr<AdSdkCore> sdk = _core.lock();
    if (!sdk)
        return;
    std::weak_ptr<Inbox> inbox = _inbox;
    _loadedToken = sdk->callbacks.Rewarded.OnAdLoaded.Subscribe([inbox](const std::string& unit, const AdInfo&) {
        if (std::shared_ptr<Inbox> in = inbox.lock())
            in->queue.Post([inbox, unit] {
                // Checked when the action runs, not when it is posted: if the first of three
                // queued notices unsubscribes, Deliver still holds the inbox, and only the cleared
                // flag stops the other two.
                if (std::shared_ptr<Inbox> live = inbox.lock(); live && live->open && live->onLoaded)
                    live->onLoaded(unit);
            });
    });
    _rewardToken = sdk->callbacks.Rewarded.OnAdReceivedReward.Subscribe(
        [inbox](const std::string& unit, const Reward&, const AdInfo&) {
            if (std::shared_ptr<Inbox> in = inbox.lock())
                in->queue.Post([inbox, unit] {
                    if (std::shared_ptr<Inbox> live = inbox.lock(); live && live->open && live->onRewardGranted)
                        live->onRewardGranted(unit);
                });
        });
}

RewardedNotices::~RewardedNotices() { Unsubscribe(); }

// The source is left with no core, no inbox and zero tokens, so its destructor unsubscribes
// nothing. Notices already queued move along with the inbox.
RewardedNotices::RewardedNotices(RewardedNotices&& other) noexcept
    : _core(std::move(other._core)), _inbox(std::move(other._inbox)), _loadedToken(std::exchange(other._loadedToken, 0)),
      _rewardToken(std::exchange(other._rewardToken, 0)) {}

RewardedNotices& RewardedNotices::operator=(RewardedNotices&& other) noexcept {
    if (this != &other) {
        // Must come before the tokens are overwritten, or the old subscriptions could no longer be
        // removed.
        Unsubscribe();
        _core = std::move(other._core);
        _inbox = std::move(other._inbox);
        _loadedToken = std::exchange(other._loadedToken, 0);
        _rewardToken = std::exchange(other._rewardToken, 0);
    }
    return *this;
}

void RewardedNotices::Unsubscribe() {
    if (std::shared_ptr<AdSdkCore> sdk = _core.lock()) {
        sdk->callbacks.Rewarded.OnAdLoaded.Unsubscribe(_loadedToken);
        sdk->callbacks.Rewarded.OnAdReceivedReward.Unsubscribe(_rewardToken);
    }
    if (_inbox)
        _inbox->open = false;
    _core.reset();
    _inbox.reset();
    _loadedToken = _rewardToken = 0;
}

std::size_t RewardedNotices::Deliver() {
    // Held for the drain: a handler may drop this subscription, and the queued actions check the inbox.
    std::shared_ptr<Inbox> inbox = _inbox;
    return inbox ? inbox->queue.Drain() : 0;
}

} // namespace sdk::ads
