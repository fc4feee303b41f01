#include "engine/render/TextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"
#include "engine/render/SharedDefault.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

namespace engine {

namespace {
std::shared_ptr<Material> TextMaterial() {
    static std::weak_ptr<Material> cache;
    return SharedDefault(
        cache, [] { return std::make_shared<Material>(Shader::Find("GUI/Text Shader"), "Font Material"); });
}
} // namespace

TextLabel::TextLabel() {
    SetSharedMaterial(TextMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
}

void TextLabel::SetText(std::string text) {
    // Setting the same text again, as a caller may do every frame, costs no layout.
    if (text != _text) {
        _text = std::move(text);
        _dirty = true;
    }
}

void TextLabel::SetColor(Color color) {
    _color = color;
    _dirty = true;
}

void TextLabel::SetCharacterSize(float size) {
    // NaN fails the comparison too, so it becomes 0 like a negative size.
    _characterSize = size > 0.0f ? size : 0.0f;
    _dirty = true;
}

void TextLabel::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    _dirty = true;
}

void TextLabel::SetAlignment(TextAlignment alignment) {
    _alignment = alignment;
    _dirty = true;
}

void TextLabel::SetFont(std::shared_ptr<GlyphProvider> font) {
    _font = std::move(font);
    _dirty = true;
}

void TextLabel::Rebuild(GlyphProvider& font) {
    _quads.Clear();
    TextLayoutSettings s;
    s.lineHeight = _characterSize;
    s.pivot = _pivot;
    s.alignment = _alignment;
    s.color = Color32::FromColor(_color);
    // Readers stand on the forward side and look along -Z, so their right is the object's -X.
    s.mirrorX = true;
    TextLayout::Build(font, _text, s, _quads);
    _builtFor = &font;
    // Taken after Build, since glyph lookups during the layout may themselves change the atlas.
    _builtAtlasVersion = font.Atlas().Version();
    _dirty = false;
}

Matrix4x4 TextLabel::Model(const RenderView* view) const {
    const Transform& t = transform();
    if (_faceCamera && view) {
        const Vector3 toCamera = view->position - t.position();
        // Closer than 0.0001 units there is no usable direction to look along, so the object's own
        // rotation is kept.
        if (toCamera.SqrMagnitude() > 1e-8f)
            return Matrix4x4::TRS(t.position(), Quaternion::LookRotation(toCamera, view->up), t.lossyScale());
    }
    return t.localToWorldMatrix();
}

Bounds TextLabel::bounds() const {
    // An estimate from the byte count, which needs no font, so Submit can cull before it builds
    // quads. Four bytes at size 0.3 give 0.3 * (1 + 2) = 0.9 on each axis; characters of several
    // bytes make it larger.
    const float r = _characterSize * (1.0f + static_cast<float>(_text.size()) * 0.5f);
    return {transform().position(), Vector3(r, r, r)};
}

void TextLabel::Submit(RenderQueue& queue, const RenderView& view) {
    const std::shared_ptr<Material>& material = sharedMaterial();
    std::shared_ptr<GlyphProvider> font = _font ? _font : GlyphProvider::Default();
    if (!font) {
        if (!_warnedNoFont) {
            LogWarning(
                fmt::format("TextLabel on '{}': no font to draw \"{}\" with", gameObject().Name(), _text));
            _warnedNoFont = true;
        }
        return;
    }
    if (!material || _text.empty())
        return;
    // A grown atlas moves every glyph's texture rectangle: lay out again. Done before culling, so a label
    // is laid out (its glyphs rasterised, its quads made) on its first frame, not on the frame it first
    // comes into view.
    if (_dirty || _builtFor != font.get() || _builtAtlasVersion != font->Atlas().Version())
        Rebuild(*font);
    if (_quads.QuadCount() == 0 || !view.Intersects(bounds()))
        return;
    DrawItem item;
    FillCommon(item);
    item.material = material.get();
    item.texture = &font->Atlas();
    item.vertices = _quads.vertices();
    item.indices = _quads.indices();
    item.model = Model(&view);
    item.transparent = true;
    item.doubleSided = true;
    item.viewDepth = view.Depth(transform().position());
    queue.Add(item);
}

} // namespace engine
