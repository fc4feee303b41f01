#include "services/Ads/Ads.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "services/Runtime/FrameEvents.h"

#include <atomic>
#include <optional>

namespace Quorval::Master {
namespace {

struct FacadeData {
    AdsSettings settings;
    std::optional<FrameEvents::Notice<bool>::SubscriptionId> pauseSubscription;
    std::optional<FrameEvents::Notice<float>::SubscriptionId> updateSubscription;
};

std::atomic<bool> logEnabled{false};

FacadeData& Data() {
    static FacadeData data;
    return data;
}

} // namespace

AdsSettings& Ads::Settings() { return Data().settings; }

void Ads::Initialize(const AdsSettings& settings) {
    FacadeData& data = Data();
    data.settings = settings;
    logEnabled = settings.Log;
    engine::Screen::SetSleepTimeout(settings.NeverSleep ? engine::Screen::kNeverSleep : settings.SleepTimeout);
    if (data.pauseSubscription)
        FrameEvents::OnPause.Remove(*data.pauseSubscription);
    if (data.updateSubscription)
        FrameEvents::OnUpdate.Remove(*data.updateSubscription);
    data.pauseSubscription = FrameEvents::OnPause.Add(&Ads::OnPause);
    data.updateSubscription = FrameEvents::OnUpdate.Add(&Ads::OnUpdate);
}

void Ads::Log(const std::string& message) {
    if (logEnabled)
        engine::Log("[Ads] " + message);
}

void Ads::OnPause(bool) {}

void Ads::OnUpdate(float) {}

} // namespace Quorval::Master
