#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Tumblewick {

// A set of HUD objects shown in one phase only: while the player walks the hub (LobbyOnly) or while the
// ragdoll tumbles (RagdollOnly). The phase controller calls Apply on every phase change.
class UIPhaseGroup : public engine::Component {
public:
    enum class UIPhase { LobbyOnly = 0, RagdollOnly = 1 };

    [[nodiscard]] static const char* PhaseName(UIPhase phase);

    // Switches each target to the group's visibility for that phase; targets already in that state and
    // missing ones are left alone. A tutorial task list that switches is switched off once the tutorial is
    // complete.
    void Apply(bool isRagdoll);

    static void RegisterFields(engine::FieldRegistry<UIPhaseGroup>& r);

    UIPhase _phase = UIPhase::LobbyOnly;
    std::vector<engine::Ref<engine::GameObject>> _targets;
    bool _debugLogs = false;
};

} // namespace Tumblewick
