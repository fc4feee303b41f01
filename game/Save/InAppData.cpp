/*
 * Stores the no-ads switch, raises DataChanged on each set, even when the value is the same, and
 * names the value for the save file.
 */
#include "game/Save/InAppData.h"

namespace Tumblewick {

void InAppData::SetRemoveInterstitial(bool value) {
    _removeInterstitial = value;
    DataChanged.Raise();
}

const engine::RecordSchema<InAppData>& InAppData::Properties() {
    static const auto schema = engine::RecordSchema<InAppData>().Property(
        "RemoveInterstitial", &InAppData::RemoveInterstitial, &InAppData::SetRemoveInterstitial);
    return schema;
}

} // namespace Tumblewick
