#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Tumblewick {

// Sends the game's own analytics events straight to the analytics SDK (the services layer's provider has
// activated it). Payloads are joined as text with no escaping: callers pass ready-made JSON fragments.
class EventSender : public engine::Component {
public:
    static constexpr int ExecutionOrder = -100;

    [[nodiscard]] static EventSender* Instance() { return _instance.Get(); }

    void ReportTutorialSteps(const std::string& step);
    void ReportTutorialComplete();
    void ReportFirstRun();
    void ReportFirstFinish();
    void ReportInterstitialAttempt(bool wasShown, const std::string& reason);
    void ReportVideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                                 bool connection);
    void ReportVideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                               bool connection);
    void ReportVideoAdsSuccess(const std::string& adType, const std::string& placement, const std::string& result,
                               bool connection);
    void ReportAdIntervalGroup(int32_t adIntervalGroup);

    void Awake() override;

private:
    static void Send(const std::string& name);
    static void Send(const std::string& name, const std::string& payload);
    static std::string VideoAdsPayload(const std::string& adType, const std::string& placement,
                                       const std::string& result, bool connection);

    static inline engine::Ref<EventSender> _instance;
};

} // namespace Tumblewick
