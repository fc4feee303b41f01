/*
 * Setters that store a flag and then raise DataChanged, even when the value is unchanged, plus the
 * schema that lists both flags for saving.
 */
#include "game/Save/TechnicalData.h"

namespace Tumblewick {

void TechnicalData::SetFirstRunDone(bool value) {
    _firstRunDone = value;
    DataChanged.Raise();
}

void TechnicalData::SetFirstFinishDone(bool value) {
    _firstFinishDone = value;
    DataChanged.Raise();
}

const engine::RecordSchema<TechnicalData>& TechnicalData::Properties() {
    using T = TechnicalData;
    // Built once, on the first call. Keep the Property entries after the Field ones, or the
    // backing names would decide on load.
    static const auto schema = engine::RecordSchema<T>()
                                   .Field("_firstRunDone", &T::_firstRunDone)
                                   .Field("_firstFinishDone", &T::_firstFinishDone)
                                   .Property("FirstRunDone", &T::FirstRunDone, &T::SetFirstRunDone)
                                   .Property("FirstFinishDone", &T::FirstFinishDone, &T::SetFirstFinishDone);
    return schema;
}

} // namespace Tumblewick
