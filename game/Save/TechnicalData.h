#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/storage/RecordSchema.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tumblewick {

// Two first-time flags, saved under "TechnicalData". Each flag is stored twice, under its backing field's
// name and then its property's name; on load the later entry decides.
class TechnicalData {
public:
    engine::Event<> DataChanged;
    [[nodiscard]] bool FirstRunDone() const { return _firstRunDone; }
    void SetFirstRunDone(bool value);
    [[nodiscard]] bool FirstFinishDone() const { return _firstFinishDone; }
    void SetFirstFinishDone(bool value);
    static const engine::RecordSchema<TechnicalData>& Properties();

    static void RegisterFields(engine::FieldRegistry<TechnicalData>& r) {
        r.Field("_firstRunDone", &TechnicalData::_firstRunDone).Field("_firstFinishDone", &TechnicalData::_firstFinishDone);
    }

    bool _firstRunDone = false;
    bool _firstFinishDone = false;
};

} // namespace Tumblewick
