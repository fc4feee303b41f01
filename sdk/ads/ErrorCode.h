/*
 * Lists the failure codes that ad callbacks carry and turns a code into its name for error texts.
 */
#pragma once

#include <string_view>

namespace sdk::ads {

enum class ErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NotInitialized = -5002,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DisplayFailed = -4205,
};

// The code's name ("NoFill", ...), as the error text of a failed display quotes it.
[[nodiscard]] constexpr std::string_view ToString(ErrorCode code) {
    // There is no default label, so a compiler that checks enum switches can warn when a new code
    // lacks a case.
    switch (code) {
    case ErrorCode::Unspecified:
        return "Unspecified";
    case ErrorCode::NoFill:
        return "NoFill";
    case ErrorCode::AdLoadFailed:
        return "AdLoadFailed";
    case ErrorCode::NotInitialized:
        return "NotInitialized";
    case ErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    case ErrorCode::DisplayFailed:
        return "DisplayFailed";
    }
    // Reached only by a value outside the list, such as a cast integer.
    return "Unspecified";
}

} // namespace sdk::ads
