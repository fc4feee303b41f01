#pragma once

#include "sdk/ads/ErrorCode.h"

#include <string>

namespace sdk::ads {

// What a load or display failure callback carries.
struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    std::string MediatedNetworkErrorMessage; // empty when no network was reached
};

} // namespace sdk::ads
