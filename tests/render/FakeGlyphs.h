#pragma once

#include "engine/render/GlyphProvider.h"
#include "engine/render/Texture2D.h"

namespace render_test {

// A font whose every glyph is a 10 x 10 box on the baseline with an advance of 10 (spaces invisible), on a
// white atlas; counts glyph requests.
class FakeGlyphs final : public engine::GlyphProvider {
public:
    const Glyph& GetGlyph(char32_t codepoint) override {
        ++requests;
        last = codepoint;
        _glyph = Glyph{engine::Rect(0, 0, 10, 10), engine::Rect(0, 0, 1, 1), 10.0f, codepoint != U' '};
        return _glyph;
    }
    float Ascent() const override { return 10.0f; }
    float Descent() const override { return -5.0f; }
    float LineHeight() const override { return 20.0f; }
    const engine::Texture2D& Atlas() override { return _atlas; }

    int requests = 0;
    char32_t last = 0;

private:
    Glyph _glyph;
    engine::Texture2D _atlas{1, 1, "FakeAtlas"};
};

} // namespace render_test
