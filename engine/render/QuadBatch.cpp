/*
 * Appends each quad as four vertices and two triangles that share a diagonal; rectangles are
 * turned into corners and take the same path.
 */
#include "engine/render/QuadBatch.h"

namespace engine {

void QuadBatch::Add(Vector3 bl, Vector3 tl, Vector3 tr, Vector3 br, Rect uv, Color32 color) {
    // Indices count from the vertices already present: the third quad has base 8 and adds 8, 9, 10
    // and 8, 10, 11.
    const auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.push_back({bl, {uv.xMin(), uv.yMin()}, color});
    _vertices.push_back({tl, {uv.xMin(), uv.yMax()}, color});
    _vertices.push_back({tr, {uv.xMax(), uv.yMax()}, color});
    _vertices.push_back({br, {uv.xMax(), uv.yMin()}, color});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void QuadBatch::AddRect(Rect r, Rect uv, Color32 color, float z) {
    Add({r.xMin(), r.yMin(), z}, {r.xMin(), r.yMax(), z}, {r.xMax(), r.yMax(), z}, {r.xMax(), r.yMin(), z},
        uv, color);
}

} // namespace engine
