/*
 * Looks materials up by using the id as an array index, and rebuilds the array so that this holds.
 * RebuildFromIds drops empty entries, sizes a new array by the largest id, places each material
 * and swaps the result in. GetById relies on that layout and does not compare the material's own
 * Id.
 */
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <string>

namespace Tumblewick {

const RagdollMaterial* RagdollMaterialsHolder::GetById(int id) const {
    if (!_materials || id < 0 || id >= Count())
        return nullptr;
    return (*_materials)[static_cast<size_t>(id)].Get();
}

const std::vector<RagdollMaterialsHolder::Entry>& RagdollMaterialsHolder::GetAll() const {
    // A static empty list keeps the returned reference valid when there is no array.
    static const std::vector<Entry> none;
    return _materials ? *_materials : none;
}

void RagdollMaterialsHolder::RebuildFromIds() {
    if (!_materials) {
        engine::LogWarning("[RagdollMaterialsHolder] _materials is null");
        return;
    }
    std::vector<Entry> collected;
    for (const Entry& entry : *_materials)
        if (entry)
            collected.push_back(entry);
    if (collected.empty()) {
        _materials->clear();
        engine::Log("[RagdollMaterialsHolder] No materials assigned");
        return;
    }
    // Negative ids are clamped to 0, so materials with ids -2 and 0 compete for slot 0.
    auto keyOf = [](const Entry& e) { return std::max(0, e->Id()); };
    int largest = 0;
    for (const Entry& e : collected)
        largest = std::max(largest, keyOf(e));

    // Ids 0, 1 and 4 give five slots, with 2 and 3 left empty.
    std::vector<Entry> rebuilt(static_cast<size_t>(largest) + 1);
    std::vector<int> clashOrder;
    std::map<int, std::vector<std::string>> clashNames;
    for (const Entry& e : collected) {
        const int key = keyOf(e);
        Entry& slot = rebuilt[static_cast<size_t>(key)];
        if (!slot) {
            slot = e;
            continue;
        }
        auto& names = clashNames[key];
        // The first clash on a key also records the slot's holder, so the report starts with the
        // material that was kept.
        if (names.empty()) {
            clashOrder.push_back(key);
            names.push_back(slot->Name());
        }
        names.push_back(e->Name());
    }
    for (int key : clashOrder) {
        std::string joined;
        for (const std::string& name : clashNames[key])
            joined += (joined.empty() ? "" : ", ") + name;
        engine::LogError("[RagdollMaterialsHolder] Duplicate id=" + std::to_string(key) + " for materials: " + joined +
                         ". Ignoring duplicates beyond the first.");
    }
    for (size_t i = 0; i < rebuilt.size(); ++i)
        if (!rebuilt[i])
            engine::LogWarning("[RagdollMaterialsHolder] Gap detected at id=" + std::to_string(i) + " (no material)");
    *_materials = std::move(rebuilt);
}

} // namespace Tumblewick
