/*
 * Keeps one bool in memory and tells listeners when the setter touches it; SaveManager listens to
 * DataChanged and writes the record.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tumblewick {

// The no-ads switch, saved under "InAppData".
class InAppData {
public:
    engine::Event<> DataChanged;
    [[nodiscard]] bool RemoveInterstitial() const { return _removeInterstitial; }
    void SetRemoveInterstitial(bool value);
    static const engine::RecordSchema<InAppData>& Properties();

    // Gives access to the field directly, so a value put in this way raises no DataChanged, unlike
    // SetRemoveInterstitial.
    static void RegisterFields(engine::FieldRegistry<InAppData>& r) {
        r.Field("_removeInterstitial", &InAppData::_removeInterstitial);
    }

    bool _removeInterstitial = false;
};

} // namespace Tumblewick
