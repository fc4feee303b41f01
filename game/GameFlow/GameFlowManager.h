#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace Tumblewick {

class FractureHandler;
class ResultsPanel;

// The run flow: owns the global scoring switch and turns a committed run of the followed ragdoll into the
// paused results screen and, on confirmation, into a payout. Leaves committed runs to the AFK mode while
// that mode is on. Main thread only.
class GameFlowManager : public engine::Component {
public:
    [[nodiscard]] static bool ScoringEnabled() { return _scoringEnabled; }
    // Raises ScoringEnabledChanged only when the value changes.
    static void SetScoringEnabled(bool on);
    // The new value of the switch.
    static inline engine::Event<bool> ScoringEnabledChanged;

    // How the run flow asks whether the AFK mode exists and is on (its IsActive). The AFK mode installs it;
    // until then there is no AFK mode. Pass an empty function to remove it.
    static void SetAfkModeQuery(std::function<bool()> query);

    // Follows another ragdoll's run scoring (or none): its commits reach the run flow from now on.
    void SetFractureHandler(FractureHandler* handler);
    [[nodiscard]] FractureHandler* FollowedHandler() const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<GameFlowManager>& r);

    engine::Ref<FractureHandler> _fractureHandler;
    engine::Ref<ResultsPanel> _resultsPanel;
    bool _debugLogs = false;

private:
    void Follow(FractureHandler* handler);
    void OnSessionCommitted(int32_t total);
    void OnResultsConfirmed(uint64_t showing, int32_t payout);
    [[nodiscard]] static bool AfkModeActive();

    static inline bool _scoringEnabled = false;
    static inline std::function<bool()> _afkModeQuery;

    engine::Ref<FractureHandler> _followed;
    // Each showing of the results screen gets its own number; its callback pays only while it is current.
    uint64_t _showing = 0;
    uint64_t _lastShowing = 0;
};

} // namespace Tumblewick
