#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "sdk/ads/RewardedNotices.h"

#include <cstdint>
#include <string>

namespace engine {
class MethodTable;
}

namespace Tumblewick {

class AdBreakPanel;
class NetworkWarningPanel;

// The paced ad break: every _adCooldown seconds of game time (at least 60) it opens the break panel, which
// pauses the game and counts down, asks AdsManager for the interstitial and ends the break whatever the
// answer; offline it opens the offline warning instead. No break or warning begins over a pause (time scale
// already 0) or while a screen blocks interstitials: the timer stays armed and the break comes in the first
// frame after. Shows the banner once at its first frame and follows the no-ads flag (no breaks, no banner,
// no app-open ads while it is set). A granted reward restarts the interval. Main thread only.
class AdModule : public engine::Component {
public:
    // Game-clock time at which the last break ended, the last warning opened or the last reward was granted;
    // shared by every AdModule, 0 when the application starts.
    static inline float _lastAdShowTime = 0.0f;

    [[nodiscard]] bool IsAdOff() const;
    [[nodiscard]] bool EnouthTimeFormLastAD() const;
    [[nodiscard]] bool IsTimerArmed() const { return _adCooldownActive; }

    void ShowBaner();
    void HideBanner();
    void RefreshAppOpenState();
    void SwitchOffAd();
    void SkipNextAppOpen();
    void ShowInterstitialWithIntervalCheck(const std::string& placement);
    void OnAdEnd();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<AdModule>& r);

    int32_t _adCooldown = 60;
    engine::Ref<AdBreakPanel> _adBreakPanel;
    engine::Ref<NetworkWarningPanel> _networkWarningPanel;
    bool _adCooldownActive = false;

private:
    void OnInAppDataChanged();
    void OnRewardGranted();
    [[nodiscard]] bool IsOnline();
    void BeginBreak();
    void OpenOfflineWarning();
    void Arm();
    // Logs a missing piece once per enable.
    void ReportMissing(bool& reported, const std::string& what);

    sdk::ads::RewardedNotices _rewardNotices;
    bool _reportedNoChecker = false;
    bool _reportedNoBreakPanel = false;
    bool _reportedNoWarningPanel = false;
};

} // namespace Tumblewick
