#pragma once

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
};

} // namespace Tumblewick
