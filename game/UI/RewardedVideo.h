#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Tumblewick {

// The front end's door to rewarded advertisements. The game's ad facade installs its ShowRewardVideo here
// when it is created and removes it when it goes. While none is installed every request is refused at once
// with a warning ("not shown"), so a screen offers its control again instead of paying for nothing.
class RewardedVideo {
public:
    // Hands the request over; answers through onResult (at once when decided without showing anything, on a
    // later frame otherwise). Returns false when the request was refused.
    using Provider = std::function<bool(const std::string& placement, std::function<void(bool)> onResult)>;

    static void SetProvider(Provider provider);
    [[nodiscard]] static bool HasProvider();
    // False when the request was refused: no provider, or the provider refused it. onResult is not called
    // for a refused request.
    [[nodiscard]] static bool Show(const std::string& placement, std::function<void(bool)> onResult);
    // Show for a screen that numbers its requests and acts only on the one it awaits: onClosed(request,
    // success) runs on `owner` while it lives, and at once with false when the request is refused.
    template <typename T>
    static void ShowFor(T& owner, const std::string& placement, uint64_t request,
                        void (T::*onClosed)(uint64_t request, bool success));
};

template <typename T>
void RewardedVideo::ShowFor(T& owner, const std::string& placement, uint64_t request,
                            void (T::*onClosed)(uint64_t request, bool success)) {
    engine::Ref<T> self(&owner);
    const bool handedOver = Show(placement, [self, request, onClosed](bool success) {
        if (T* live = self.Get())
            (live->*onClosed)(request, success);
    });
    if (!handedOver)
        (owner.*onClosed)(request, false);
}

} // namespace Tumblewick
