/*
 * Looks up a tier's colour and gives it an alpha above 0, also when the table is empty.
 */
#include "game/RagDoll/Materials/MaterialColorsByTier.h"

#include <algorithm>

namespace Tumblewick {

engine::Color MaterialColorsByTier::EnsureAlpha(engine::Color source, engine::Color fallback) {
    source.a = source.a > 0.0f ? source.a : (fallback.a > 0.0f ? fallback.a : 1.0f);
    return source;
}

engine::Color MaterialColorsByTier::GetColor(Tier tier) const {
    if (!_color.empty()) {
        const int last = static_cast<int>(_color.size()) - 1;
        // With three entries, a tier value of 4 reads index 2, the last one, rather than past the
        // end.
        const int index = std::clamp(static_cast<int>(tier), 0, last);
        return EnsureAlpha(_color[static_cast<size_t>(index)], _fallbackColor);
    }
    engine::Color result = _fallbackColor;
    result.a = result.a > 0.0f ? result.a : 1.0f;
    return result;
}

} // namespace Tumblewick
