/*
 * Flattens the canvases into one vertex buffer, one index buffer and a list of batches, then draws
 * one item per batch. DrawOverlay rebuilds them only when UpToDate finds that the UI or a font
 * atlas has changed. A build walks the graphics in canvas order, and Append transforms, tints and,
 * where a mask applies, clips each mesh. Indices are absolute positions in the shared vertex
 * buffer, so the batches need no vertex offset of their own.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/Mathf.h"
#include "engine/render/DrawItem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <span>

namespace engine {
namespace {

Color32 Tint(Color32 c, Color tint, float alpha) {
    auto mul = [](uint8_t v, float f) {
        const float r = static_cast<float>(v) * Mathf::Clamp01(f);
        return static_cast<uint8_t>(r + 0.5f);
    };
    return Color32(mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, tint.a * alpha));
}

// Position, uv and colour share the same t, so texture and tint stay in place along a cut edge.
BatchVertex Lerp(const BatchVertex& a, const BatchVertex& b, float t) {
    BatchVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = Vector2::LerpUnclamped(a.uv, b.uv, t);
    v.color = Color32::Lerp(a.color, b.color, t);
    return v;
}

// Keeps the part of `in` on the inner side of one clip edge (Sutherland-Hodgman).
template <typename Inside, typename Cut>
void ClipEdge(const std::vector<BatchVertex>& in, std::vector<BatchVertex>& out, Inside inside, Cut cut) {
    // Starts empty, as the two polygon buffers take turns as output.
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const BatchVertex& cur = in[i];
        // Wraps round, so the first corner is paired with the last and the closing edge is clipped
        // too.
        const BatchVertex& prev = in[(i + n - 1) % n];
        const bool curIn = inside(cur);
        const bool prevIn = inside(prev);
        // The cut point goes in before the current corner, which keeps the winding. cut is called
        // only when the edge crosses the border, so its two ends differ on that axis and the
        // division has no zero divisor.
        if (curIn != prevIn)
            out.push_back(Lerp(prev, cur, cut(prev, cur)));
        if (curIn)
            out.push_back(cur);
    }
}

} // namespace

void UIRenderer::DrawOverlay(RenderDevice& device, const ViewSetup&) {
    if (!UpToDate())
        Build();
    for (const Batch& batch : _batches) {
        DrawItem item;
        item.vertices = std::span<const BatchVertex>(_vertices);
        item.indices = std::span<const uint32_t>(_indices).subspan(batch.firstIndex, batch.indexCount);
        item.texture = batch.texture;
        item.transparent = true;
        item.doubleSided = true;
        device.Draw(item);
    }
}

// The atlas count is checked besides the draw version, since a growth makes the uvs in the batches
// stale.
bool UIRenderer::UpToDate() const {
    return _hasBuilt && _builtVersion == _ui.drawVersion() && _builtAtlasGrowths == Font::AllAtlasGrowths();
}

void UIRenderer::Build() {
    // A label baking new glyphs may grow its font's atlas mid-walk: labels walked before it hold uvs and a
    // texture of the old atlas, so walk again (they re-mesh) until no atlas grew.
    unsigned growths = 0;
    do {
        growths = Font::AllAtlasGrowths();
        // Read before the walk: a change made during it leaves the batches stale.
        _builtVersion = _ui.drawVersion();
        // When a pass bakes new glyphs and an atlas grows, the counts differ and the walk runs
        // again; the pass that ends the loop saw no growth.
        BuildOnce();
    } while (growths != Font::AllAtlasGrowths());
    _builtAtlasGrowths = growths;
    _hasBuilt = true;
}

void UIRenderer::BuildOnce() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _depth = 0;
    CanvasWalker::SortedSlots(_ui.Canvases(), _slots);
    CanvasWalker::Walk(_slots, [&](Graphic& graphic, const WalkState& state) {
        // Numbered before Append can skip the graphic, so invisible ones take a depth too.
        graphic.SetDepth(_depth++);
        Append(graphic, state.alpha, state.clipped, state.clip);
    });
}

void UIRenderer::Append(Graphic& graphic, float alpha, bool clipped, const Rect& clip) {
    // Leaves before Mesh(), so a fully transparent graphic isn't laid out for drawing.
    if (alpha <= 0.0f || graphic.rendererColor().a <= 0.0f)
        return;
    const VertexHelper& mesh = graphic.Mesh();
    if (mesh.indices().empty())
        return;
    // Asked for after Mesh(), since meshing a label can grow the atlas and change its texture.
    const Texture2D* texture = graphic.mainTexture();
    // Only the last batch can be extended, which keeps the drawing order: textures A, B, A make
    // three batches, not two.
    if (_batches.empty() || _batches.back().texture != texture)
        _batches.push_back(Batch{texture, static_cast<uint32_t>(_indices.size()), 0});
    // Mesh indices count from the graphic's own first vertex; with 16 vertices already stored, its
    // index 2 becomes 18.
    const auto base = static_cast<uint32_t>(_vertices.size());
    const RectTransform& rt = graphic.rectTransform();
    const Color tint = graphic.rendererColor();
    for (const UIVertex& v : mesh.vertices()) {
        const Vector3 p = rt.TransformPoint(Vector3(v.position.x, v.position.y, 0.0f));
        _vertices.push_back(BatchVertex{Vector3(p.x, p.y, 0.0f), v.uv, Tint(v.color, tint, alpha)});
    }
    const auto& idx = mesh.indices();
    if (!clipped) {
        for (uint32_t i : idx)
            _indices.push_back(base + i);
    } else {
        // Clipped triangles are appended as new fans; ClipTriangle copies its corners before it appends.
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            ClipTriangle(_vertices[base + idx[i]], _vertices[base + idx[i + 1]], _vertices[base + idx[i + 2]], clip);
    }
    // Measured from the batch's start, so it holds for a new batch and an extended one, and
    // whatever number of triangles clipping left.
    _batches.back().indexCount = static_cast<uint32_t>(_indices.size()) - _batches.back().firstIndex;
}

// Clips one triangle against the four sides in turn and appends what remains.
void UIRenderer::ClipTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const Rect& clip) {
    const float xMin = clip.xMin(), xMax = clip.xMax(), yMin = clip.yMin(), yMax = clip.yMax();
    // A triangle wholly within the rect, borders included, skips the four passes.
    const bool inside = a.position.x >= xMin && a.position.x <= xMax && b.position.x >= xMin && b.position.x <= xMax &&
                        c.position.x >= xMin && c.position.x <= xMax && a.position.y >= yMin && a.position.y <= yMax &&
                        b.position.y >= yMin && b.position.y <= yMax && c.position.y >= yMin && c.position.y <= yMax;
    _polygon.clear();
    _polygon.push_back(a);
    _polygon.push_back(b);
    _polygon.push_back(c);
    if (!inside) {
        // Each cut is the fraction of the way from p to q: with xMin at 10, an edge from x 4 to x
        // 16 is cut at 0.5. The passes alternate between the two buffers, and being four in number
        // they end with the result back in _polygon.
        ClipEdge(_polygon, _polygonScratch, [&](const BatchVertex& v) { return v.position.x >= xMin; },
                 [&](const BatchVertex& p, const BatchVertex& q) { return (xMin - p.position.x) / (q.position.x - p.position.x); });
        ClipEdge(_polygonScratch, _polygon, [&](const BatchVertex& v) { return v.position.x <= xMax; },
                 [&](const BatchVertex& p, const BatchVertex& q) { return (xMax - p.position.x) / (q.position.x - p.position.x); });
        ClipEdge(_polygon, _polygonScratch, [&](const BatchVertex& v) { return v.position.y >= yMin; },
                 [&](const BatchVertex& p, const BatchVertex& q) { return (yMin - p.position.y) / (q.position.y - p.position.y); });
        ClipEdge(_polygonScratch, _polygon, [&](const BatchVertex& v) { return v.position.y <= yMax; },
                 [&](const BatchVertex& p, const BatchVertex& q) { return (yMax - p.position.y) / (q.position.y - p.position.y); });
    }
    // Fewer than three corners means nothing with an area is left inside.
    if (_polygon.size() < 3)
        return;
    const auto start = static_cast<uint32_t>(_vertices.size());
    for (const BatchVertex& v : _polygon)
        _vertices.push_back(v);
    // A triangle cut by a rect stays convex, so a fan from its first corner covers it: five
    // corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (uint32_t i = 1; i + 1 < _polygon.size(); ++i) {
        _indices.push_back(start);
        _indices.push_back(start + i);
        _indices.push_back(start + i + 1);
    }
}

} // namespace engine
