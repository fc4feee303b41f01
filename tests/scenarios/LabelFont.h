#pragma once

#include "app/FontBridge.h"
#include "engine/render/GlyphProvider.h"
#include "engine/ui/Font.h"

#include <memory>

namespace scenario_tests {

// World-space labels (bot nicknames, the leaderboard) draw with the UI's face, as the executable's boot sets
// it. The default is held weakly, so the face is kept here for the rest of the process.
inline void UseLabelFont() {
    static const std::shared_ptr<engine::GlyphProvider> face = app::MakeGlyphProvider(engine::Font::Default());
    engine::GlyphProvider::SetDefault(face);
}

} // namespace scenario_tests
