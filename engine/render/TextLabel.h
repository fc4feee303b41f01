#pragma once

#include "engine/core/Color.h"
#include "engine/core/IText.h"
#include "engine/render/GlyphProvider.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

// Text standing in the world (bot nicknames). It lies in the object's XY plane and reads correctly from the
// side its forward axis points to: turn its forward towards the camera (or set faceCamera). Drawn blended,
// from both sides. The glyph quads are rebuilt only when the text, the font or the layout changes.
class TextLabel final : public Renderer, public IText {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<TextLabel>& r);

    TextLabel();

    [[nodiscard]] const std::string& text() const override { return _text; }
    void SetText(std::string text) override;
    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color);
    // Height of one line in world units.
    [[nodiscard]] float characterSize() const { return _characterSize; }
    void SetCharacterSize(float size);
    // 0..1 of the text block placed at the object's origin (0.5, 0.5 = centred).
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    [[nodiscard]] TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    // Turns to face the camera every frame, whatever the object's rotation.
    [[nodiscard]] bool faceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool face) { _faceCamera = face; }
    // Null: GlyphProvider::Default() at draw time (nothing is drawn, with one warning, while there is none).
    [[nodiscard]] const std::shared_ptr<GlyphProvider>& font() const { return _font; }
    void SetFont(std::shared_ptr<GlyphProvider> font);

    [[nodiscard]] Bounds bounds() const override;
    [[nodiscard]] size_t GlyphQuadCount() const { return _quads.QuadCount(); }

protected:
    void Submit(RenderQueue& queue, const RenderView& view) override;

private:
    [[nodiscard]] Matrix4x4 Model(const RenderView* view) const;
    void Rebuild(GlyphProvider& font);

    std::string _text;
    Color _color = Color::White();
    float _characterSize = 0.3f;
    Vector2 _pivot = {0.5f, 0.5f};
    TextAlignment _alignment = TextAlignment::Center;
    bool _faceCamera = false;
    std::shared_ptr<GlyphProvider> _font;
    QuadBatch _quads;
    const GlyphProvider* _builtFor = nullptr;
    unsigned _builtAtlasVersion = 0;
    bool _dirty = true;
    bool _warnedNoFont = false;
};

} // namespace engine
