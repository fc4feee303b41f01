#pragma once

#include "engine/core/Color32.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Triangle geometry with one index list per sub-mesh (one material slot each). Front faces wind clockwise
// as seen from the front, in the left-handed world. Shared between renderers through std::shared_ptr;
// edits bump Version() and the device re-uploads at the next draw. Main thread only.
class Mesh final : public Object {
public:
    explicit Mesh(std::string name = "Mesh");

    [[nodiscard]] const std::vector<Vector3>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<Vector3>& normals() const { return _normals; }
    [[nodiscard]] const std::vector<Vector2>& uv() const { return _uv; }
    [[nodiscard]] const std::vector<Color32>& colors() const { return _colors; }
    // Normals, uvs and colours are optional; when given they must match the vertex count (else refused).
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color32> colors);

    [[nodiscard]] int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void SetSubMeshCount(int count);
    [[nodiscard]] const std::vector<uint32_t>& GetTriangles(int subMesh) const;
    // Three indices per triangle, each below the vertex count; bad data is refused with an error naming
    // the mesh and the sub-mesh, and the sub-mesh keeps its old triangles. Set vertices first.
    bool SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);

    // Face normals averaged per vertex (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }

    [[nodiscard]] unsigned Version() const { return _version; }
    [[nodiscard]] const GpuSlot& Gpu() const { return _gpu; }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color32> _colors;
    std::vector<std::vector<uint32_t>> _subMeshes{1};
    Bounds _bounds;
    unsigned _version = 1;
    GpuSlot _gpu;
};

} // namespace engine
