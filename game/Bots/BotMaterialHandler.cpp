/*
 * Draws a catalogue slot by weight and puts its material on the bot's toggles, either from Start
 * or when the manager asks for a new look.
 */
#include "game/Bots/BotMaterialHandler.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace Tumblewick {

void BotMaterialHandler::Start() {
    if (_applyOnStart)
        ApplyRandomVisual();
}

int BotMaterialHandler::PickSlotByWeight(const RagdollMaterialsHolder& catalogue) {
    const std::vector<RagdollMaterialsHolder::Entry>& slots = catalogue.GetAll();
    if (slots.empty())
        return -1;
    float total = 0.0f;
    for (const RagdollMaterialsHolder::Entry& slot : slots)
        if (slot)
            total += std::max(0.0f, slot->DropWeight());
    if (!(total > 0.0f))
        return 0;
    // With weights 1, 3 and 6 and a random value of 0.35, r starts at 3.5, falls to 2.5, then to
    // -0.5, so slot 1 is taken.
    float r = total * engine::Random::Value();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i])
            continue;
        r -= std::max(0.0f, slots[i]->DropWeight());
        if (r <= 0.0f)
            return static_cast<int>(i);
    }
    // Reached when float rounding leaves r just above zero after the last slot.
    return static_cast<int>(slots.size()) - 1;
}

void BotMaterialHandler::ApplyRandomVisual() {
    const RagdollMaterialsHolder* catalogue = _materialsHolder.Get();
    if (!catalogue)
        return;
    const int slot = PickSlotByWeight(*catalogue);
    const RagdollMaterial* material = slot >= 0 ? catalogue->GetById(slot) : nullptr;
    // A gap or a material without a visual leaves the present look alone.
    if (!material || !material->VisualMaterial())
        return;
    for (const engine::Ref<OutlineAndMaterialToggle>& toggle : _toggles)
        if (OutlineAndMaterialToggle* t = toggle.Get())
            t->SetRenderMaterial(material->VisualMaterial());
}

} // namespace Tumblewick
