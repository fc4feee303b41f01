#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Tumblewick {

// A trigger zone in the world that opens a panel when a ragdoll enters it; closing is the panel's own.
class InWorldOpenPanelTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void RegisterFields(engine::FieldRegistry<InWorldOpenPanelTrigger>& r);

    engine::Ref<engine::GameObject> _panelObject;
};

} // namespace Tumblewick
