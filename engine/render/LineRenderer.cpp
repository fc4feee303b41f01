/*
 * Turns a list of points into a camera-dependent triangle ribbon and queues it as one draw. Submit
 * first rejects lines without a material, with too few points or outside the view, then Build
 * fills the vertex and index buffers. Build works in stages: points to world space, running
 * distances, the ribbon itself, then the fans for joins and caps. The buffers are members that
 * Build clears and refills, so they hold the result of the last build only.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

// A new line casts no shadow until another casting mode is set.
LineRenderer::LineRenderer() {
    SetShadowCastingMode(ShadowCastingMode::Off);
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // Taken before the resize, and used only when growing: going from 2 points to 4 makes points 2
    // and 3 copies of point 1, so the added segments have no length.
    const Vector3 fill = _positions.empty() ? Vector3::Zero() : _positions.back();
    _positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        LogError(fmt::format("LineRenderer on '{}': position {} is outside 0..{}", gameObject().Name(), index,
                             positionCount() - 1));
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

// Unlike SetPosition, a bad index is not logged; the origin comes back.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vector3::Zero();
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    _positions = positions;
}

void LineRenderer::SetNumCornerVertices(int n) {
    // The limit bounds the geometry: a join of 90 steps adds 92 vertices and 90 triangles.
    _numCornerVertices = std::clamp(n, 0, 90);
}
void LineRenderer::SetNumCapVertices(int n) {
    _numCapVertices = std::clamp(n, 0, 90);
}

Bounds LineRenderer::bounds() const {
    if (_positions.empty())
        return {transform().position(), Vector3::Zero()};
    const Matrix4x4& m = WorldMatrix();
    auto world = [&](Vector3 p) {
        return _useWorldSpace ? p : m.MultiplyPoint3x4(p);
    };
    // Starts from the first point, not from an empty box at the origin, which would stretch the
    // bounds to the origin.
    Bounds b{world(_positions.front()), Vector3::Zero()};
    for (Vector3 p : _positions)
        b.Encapsulate(world(p));
    // Half the wider end is added on every axis, because the ribbon may face any way. Widths 0.2
    // and 0.6 with multiplier 2 give a pad of 0.6.
    const float pad = std::max(_startWidth, _endWidth) * _widthMultiplier * 0.5f;
    b.extents += Vector3(pad, pad, pad);
    return b;
}

// Needs steps of at least 1, since it divides by it; the callers see to that. It adds the centre
// and steps + 1 rim points. Directions are blended and normalised again, so a and b must not be
// opposite: their blend passes through zero.
void LineRenderer::AddFan(Vector3 center, Vector3 a, Vector3 b, float radius, int steps, float u,
                          Color32 color) {
    const auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({center, {u, 0.5f}, color});
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const Vector3 dir = Vector3::LerpUnclamped(a, b, t).Normalized();
        _vertices.push_back({center + dir * radius, {u, 1.0f}, color});
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(steps); ++k)
        _indices.insert(_indices.end(), {first, first + 1 + k, first + 2 + k});
}

void LineRenderer::Build(const RenderView& view) {
    _vertices.clear();
    _indices.clear();
    _world.clear();
    _distance.clear();
    const Matrix4x4& m = WorldMatrix();
    for (Vector3 p : _positions)
        _world.push_back(_useWorldSpace ? p : m.MultiplyPoint3x4(p));
    // The closing segment comes from repeating the first point, in world space only: a square of 4
    // points becomes 5 entries and 4 segments.
    if (_loop && _world.size() >= 3)
        _world.push_back(_world.front());
    const size_t n = _world.size();
    // Both buffers are already empty here, which Submit takes as nothing to draw.
    if (n < 2)
        return;
    float total = 0.0f;
    _distance.push_back(0.0f);
    for (size_t i = 1; i < n; ++i) {
        total += Vector3::Distance(_world[i - 1], _world[i]);
        _distance.push_back(total);
    }
    const Vector3 planeNormal = transform().forward();
    auto facingAt = [&](Vector3 p) {
        return _alignment == LineAlignment::View ? (view.position - p).Normalized() : planeNormal;
    };
    auto sideOf = [&](Vector3 dir, Vector3 facing) {
        // The cross product vanishes when the line runs straight along the facing direction; the
        // view's up vector then keeps the ribbon from collapsing.
        Vector3 side = Vector3::Cross(dir, facing).Normalized();
        return side == Vector3::Zero() ? view.up : side;
    };

    for (size_t i = 0; i < n; ++i) {
        // Distances 0, 1 and 4 give the middle point t = 0.25. When all points coincide the total
        // is 0, so the index is used instead of dividing by it.
        const float t =
            total > 0.0f ? _distance[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier * 0.5f;
        const Color32 color = Color32::FromColor(Color::Lerp(_startColor, _endColor, t));
        const Vector3 p = _world[i];
        const Vector3 in = i > 0 ? (p - _world[i - 1]).Normalized() : Vector3::Zero();
        const Vector3 out = i + 1 < n ? (_world[i + 1] - p).Normalized() : Vector3::Zero();
        // The tangent halves the angle between the two segments. At an end one of them is zero and
        // the other decides; when they cancel out in a full reversal, the incoming one is taken.
        Vector3 tangent = (in + out).Normalized();
        if (tangent == Vector3::Zero())
            tangent = in != Vector3::Zero() ? in : out;
        const Vector3 facing = facingAt(p);
        const Vector3 side = sideOf(tangent, facing);
        float scale = 1.0f;
        if (in != Vector3::Zero() &&
            out != Vector3::Zero()) // a mitre keeps the ribbon's width through the bend
            scale = 1.0f / std::max(0.25f, Vector3::Dot(side, sideOf(out, facing)));
        const float u = _textureMode == LineTextureMode::Stretch ? t : _distance[i];
        const auto left = static_cast<uint32_t>(_vertices.size());
        _vertices.push_back({p + side * (half * scale), {u, 1.0f}, color});
        _vertices.push_back({p - side * (half * scale), {u, 0.0f}, color});
        // Joins this pair of vertices to the previous one with two triangles. Counting back from
        // `left` works only while the buffer holds nothing but pairs, so fans must be added after
        // this loop.
        if (i > 0) {
            const uint32_t pl = left - 2, pr = left - 1;
            _indices.insert(_indices.end(), {pl, left, left + 1, pl, left + 1, pr});
        }
    }

    // Round joins fill the outside of each bend, round caps close the ends.
    const auto corner = [&](size_t i, int steps) {
        // Reads both neighbours, so it may be called for inner points only.
        const Vector3 p = _world[i];
        const Vector3 in = (p - _world[i - 1]).Normalized();
        const Vector3 out = (_world[i + 1] - p).Normalized();
        const Vector3 facing = facingAt(p);
        const Vector3 sideIn = sideOf(in, facing);
        const Vector3 sideOut = sideOf(out, facing);
        // Bends under roughly 0.8 degrees leave no visible gap to fill.
        if (Vector3::Dot(in, out) > 0.9999f)
            return;
        // If the outgoing segment leans towards sideIn, the line turns that way and the gap opens
        // on the opposite side.
        const float sign = Vector3::Dot(out, sideIn) > 0.0f ? -1.0f : 1.0f; // the outer side of the turn
        const float t = total > 0.0f ? _distance[i] / total : 0.0f;
        const float half = Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier * 0.5f;
        AddFan(p, sideIn * sign, sideOut * sign, half, steps, t,
               Color32::FromColor(Color::Lerp(_startColor, _endColor, t)));
    };
    if (_numCornerVertices > 0)
        for (size_t i = 1; i + 1 < n; ++i)
            corner(i, _numCornerVertices);
    // The same test as for the closing point above, because a closed line has no ends to cap.
    if (_numCapVertices > 0 && !(_loop && _positions.size() >= 3)) {
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : n - 1;
            const Vector3 p = _world[i];
            const Vector3 dir = end == 0 ? (_world[1] - p).Normalized() : (p - _world[n - 2]).Normalized();
            const Vector3 away = end == 0 ? -dir : dir;
            const Vector3 side = sideOf(dir, facingAt(p));
            const float t = end == 0 ? 0.0f : 1.0f;
            const float half = Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier * 0.5f;
            const Color32 color = Color32::FromColor(end == 0 ? _startColor : _endColor);
            // Two quarter turns: a half circle in one fan would have no unique shorter way round.
            const int first = std::max(1, _numCapVertices / 2);
            // The steps are shared between the quarters: 5 gives 2 and 3, while 1 still gives each
            // quarter one slice.
            AddFan(p, side, away, half, first, t, color);
            AddFan(p, away, -side, half, std::max(1, _numCapVertices - first), t, color);
        }
    }
}

void LineRenderer::Submit(RenderQueue& queue, const RenderView& view) {
    const std::shared_ptr<Material>& material = sharedMaterial();
    if (!material || _positions.size() < 2)
        return;
    // Culling comes before Build, so a line out of view costs no geometry work and keeps its
    // previous buffers.
    const Bounds world = bounds();
    if (!view.Intersects(world))
        return;
    Build(view);
    if (_indices.empty())
        return;
    DrawItem item;
    FillCommon(item);
    item.material = material.get();
    item.vertices = _vertices;
    item.indices = _indices;
    // Build has already put the vertices in world space; the object's matrix here would move them
    // twice.
    item.model = Matrix4x4::Identity();
    item.transparent = material->shader().transparent();
    // Fans wind one way or the other depending on the turn, so culling back faces would drop some
    // of them.
    item.doubleSided = true;
    // The whole line sorts by one depth, that of the centre of its box.
    item.viewDepth = view.Depth(world.center);
    queue.Add(item);
}

} // namespace engine
