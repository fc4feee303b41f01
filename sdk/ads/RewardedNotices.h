#pragma once

#include "engine/core/MainThreadQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk::ads {

class AdSdkCore;

// A subscription to the rewarded-ad loaded and reward-granted notices of every rewarded unit, for game code
// on the main thread: the SDK's thread only queues them, Deliver runs the handlers. Made by
// AdSdk::SubscribeRewardedNotices; dropped by Unsubscribe, a move-assignment or the destructor, after which
// no handler runs, also for notices already queued. It may outlive the SDK. Main thread, except that the SDK
// thread fills the queue.
class RewardedNotices {
public:
    using Handler = std::function<void(const std::string& adUnitId)>;

    // Subscribed to nothing.
    RewardedNotices() = default;
    RewardedNotices(std::weak_ptr<AdSdkCore> core, Handler onLoaded, Handler onRewardGranted);
    ~RewardedNotices();
    RewardedNotices(RewardedNotices&& other) noexcept;
    RewardedNotices& operator=(RewardedNotices&& other) noexcept;
    RewardedNotices(const RewardedNotices&) = delete;
    RewardedNotices& operator=(const RewardedNotices&) = delete;

    void Unsubscribe();
    [[nodiscard]] bool IsSubscribed() const { return _inbox != nullptr; }

    // Runs the handlers of the notices queued since the last call, oldest first; returns how many ran.
    std::size_t Deliver();

private:
    // Shared with the SDK thread's handlers, which hold it weakly: once dropped they post nowhere.
    struct Inbox {
        engine::MainThreadQueue queue;
        Handler onLoaded;
        Handler onRewardGranted;
        bool open = true; // main thread: false once unsubscribed, also in the middle of a Deliver
    };

    std::weak_ptr<AdSdkCore> _core;
    std::shared_ptr<Inbox> _inbox;
    std::uint64_t _loadedToken = 0;
    std::uint64_t _rewardToken = 0;
};

} // namespace sdk::ads
