#pragma once

#include <string>

namespace sdk::ads {

// What the reward-received callback of a rewarded ad carries.
struct Reward {
    std::string Label = "reward";
    int Amount = 1;
};

} // namespace sdk::ads
