#pragma once

#include "engine/ui/UIVertex.h"

#include <cstdint>
#include <vector>

namespace engine {

// A graphic's triangles in its local rect space. Kept by the graphic and refilled only when it is
// marked dirty; Clear keeps the capacity, so steady-state refills do not allocate.
class VertexHelper {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    void AddVert(Vector2 position, Color32 color, Vector2 uv) { _vertices.push_back({position, uv, color}); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        _indices.push_back(a);
        _indices.push_back(b);
        _indices.push_back(c);
    }
    // Corners in order (bottom-left, top-left, top-right, bottom-right or any convex winding).
    void AddQuad(const UIVertex (&corners)[4]) {
        const auto start = static_cast<uint32_t>(_vertices.size());
        for (const UIVertex& v : corners)
            _vertices.push_back(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    [[nodiscard]] int currentVertCount() const { return static_cast<int>(_vertices.size()); }
    [[nodiscard]] int currentIndexCount() const { return static_cast<int>(_indices.size()); }
    [[nodiscard]] const std::vector<UIVertex>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<uint32_t>& indices() const { return _indices; }
    // Summed area of the triangles (tests and fill checks).
    [[nodiscard]] float Area() const;

private:
    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
};

} // namespace engine
