#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/BatchVertex.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Quads collected into one vertex and index list, ready for a DrawItem (text, sprites, particles, UI
// images). Storage is kept between Clear calls, so rebuilding every frame allocates nothing once grown.
class QuadBatch {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    // Corners in order bottom-left, top-left, top-right, bottom-right (clockwise seen from the front);
    // uv is the texture rectangle (v up).
    void Add(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Rect uv,
             Color32 color);
    // An axis-aligned rectangle in the XY plane at z.
    void AddRect(Rect rect, Rect uv, Color32 color, float z = 0.0f);

    [[nodiscard]] std::span<const BatchVertex> vertices() const { return _vertices; }
    [[nodiscard]] std::span<const uint32_t> indices() const { return _indices; }
    [[nodiscard]] std::vector<BatchVertex>& MutableVertices() { return _vertices; }
    [[nodiscard]] size_t QuadCount() const { return _vertices.size() / 4; }
    void Reserve(size_t quads) {
        _vertices.reserve(quads * 4);
        _indices.reserve(quads * 6);
    }

private:
    std::vector<BatchVertex> _vertices;
    std::vector<uint32_t> _indices;
};

} // namespace engine
