#pragma once

#include "engine/core/Event.h"
#include "services/Ads/AdType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quorval::Master {

// The show cycle the provider runs around the house advertisement: the game is paused and silent while
// the window is up, and each request is answered once when it closes. Requests made while the window is
// already up join it: the paused and muted state found by the first one is what the last close restores.
// Main thread only.
class LocalAdCycles {
public:
    struct Notices {
        std::function<void(AdType, const std::string&)> started;
        std::function<void(AdType, const std::string&)> completed;
        std::function<void(const std::string&)> localCompleted;
    };

    static constexpr const char* LOCAL_AD_PLACEMENT = "local_ad";

    explicit LocalAdCycles(Notices notices);
    ~LocalAdCycles();
    LocalAdCycles(const LocalAdCycles&) = delete;
    LocalAdCycles& operator=(const LocalAdCycles&) = delete;

    // Pauses and mutes, raises started (Interstitial, "local_ad") and shows the window. When it closes:
    // restores what was found, then per request completed (Interstitial, "local_ad"), localCompleted
    // (placement) and the callback. With nothing to show the whole cycle runs inside this call.
    void Show(std::function<void()> callback, const std::string& placement);

    [[nodiscard]] size_t OpenCycles() const { return pending.size(); }

private:
    struct Pending {
        std::string placement;
        std::function<void()> callback;
    };
    struct Found {
        float volume;
        bool paused;
        float timeScale;
    };

    void OnHidden();
    void Finish(std::vector<Pending> done);

    Notices notices;
    std::vector<Pending> pending;
    std::optional<Found> found;
    std::optional<engine::Event<>::SubscriptionId> hideSubscription;
};

} // namespace Quorval::Master
