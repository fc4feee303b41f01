/*
 * Switches a panel on when a collider enters whose own object carries a RagdollActor; other
 * colliders or an unset panel change nothing, and leaving the zone has no effect here.
 */
#include "game/UI/Hud/InWorldOpenPanelTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/RagDoll/RagdollActor.h"

namespace Tumblewick {

void InWorldOpenPanelTrigger::RegisterFields(engine::FieldRegistry<InWorldOpenPanelTrigger>& r) {
    r.Field("_panelObject", &InWorldOpenPanelTrigger::_panelObject);
}

void InWorldOpenPanelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_panelObject && other.gameObject().GetComponent<RagdollActor>())
        _panelObject->SetActive(true);
}

} // namespace Tumblewick
