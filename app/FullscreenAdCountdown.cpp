#include "app/FullscreenAdCountdown.h"

#include <utility>

namespace app {

FullscreenAdCountdown::FullscreenAdCountdown(sdk::ads::FullscreenAdView view, sdk::ads::FullscreenAdHandle handle)
    : _view(std::move(view)), _handle(std::move(handle)) {
    Refresh();
}

void FullscreenAdCountdown::Refresh() {
    // Time first: a closed ad also reads 0 left, so a close landing between the two reads must show as
    // closed, never as a countdown that ran out early.
    _remainingMs = _handle.RemainingMs();
    _open = _handle.IsOpen();
}

std::string_view FullscreenAdCountdown::Title() const {
    switch (_view.Format) {
    case sdk::ads::AdFormat::Rewarded:
        return "Rewarded ad";
    case sdk::ads::AdFormat::AppOpen:
        return "App-open ad";
    default:
        return "Interstitial ad";
    }
}

int FullscreenAdCountdown::SecondsLeft() const {
    return static_cast<int>((_remainingMs + 999) / 1000);
}

bool FullscreenAdCountdown::TryClose() {
    if (!CanClose())
        return false;
    _closeSent = true;
    _handle.Close();
    return true;
}

bool FullscreenAdCountdown::TrySkip() {
    if (!CanSkip())
        return false;
    _closeSent = true;
    _handle.Close();
    return true;
}

void FullscreenAdCountdown::Click() {
    if (IsOpen())
        _handle.Click();
}

void FullscreenAdCountdown::Abandon() {
    if (_closeSent || !_open)
        return;
    _closeSent = true;
    _handle.Close();
}

} // namespace app
