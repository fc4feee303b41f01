#pragma once

#include <map>
#include <string>
#include <utility>

namespace sdk::analytics {

// Attribution data another service found, imported into the analytics SDK.
struct ExternalAttribution {
    std::string Source;
    std::map<std::string, std::string> Values;

    // The builder for the attribution SDK's information map.
    [[nodiscard]] static ExternalAttribution FromAttributionSdk(std::map<std::string, std::string> values) {
        return ExternalAttribution{"attribution_sdk", std::move(values)};
    }
};

} // namespace sdk::analytics
