/*
 * Names the fields of the two entry types for the save file, using plain members instead of
 * getters and setters, since the entries raise no events and only carry data while SaveManager
 * turns its maps into lists or back.
 */
#include "game/Save/RagdollMaterialEntries.h"

namespace Tumblewick {

const engine::RecordSchema<RagdollMaterialsOwnedEntry>& RagdollMaterialsOwnedEntry::Properties() {
    using E = RagdollMaterialsOwnedEntry;
    static const auto schema =
        engine::RecordSchema<E>().Field("RagdollIndex", &E::RagdollIndex).Field("OwnedIndices", &E::OwnedIndices);
    return schema;
}

const engine::RecordSchema<RagdollSelectedMaterialEntry>& RagdollSelectedMaterialEntry::Properties() {
    using E = RagdollSelectedMaterialEntry;
    static const auto schema = engine::RecordSchema<E>()
                                   .Field("RagdollIndex", &E::RagdollIndex)
                                   .Field("SelectedIndex", &E::SelectedIndex);
    return schema;
}

} // namespace Tumblewick
