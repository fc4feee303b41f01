#pragma once

#include "engine/render/GlyphProvider.h"

#include <memory>

namespace engine {
class Font;
}

namespace app {

// The UI's TrueType font as the renderer's glyph source, so world-space labels and UI text share one face
// and one rasteriser. Null when the font cannot be loaded.
[[nodiscard]] std::shared_ptr<engine::GlyphProvider> MakeGlyphProvider(std::shared_ptr<engine::Font> font);

} // namespace app
