#pragma once

#include <string>

namespace sdk::ads {

// Handed to the initialised event.
struct SdkConfiguration {
    std::string CountryCode; // ISO 3166 two letters, upper case
    bool IsSuccessfullyInitialized = false;
};

} // namespace sdk::ads
