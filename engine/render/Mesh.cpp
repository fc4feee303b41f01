/*
 * Stores triangle geometry and checks it on the way in. Vertices come first, because attributes
 * and indices are validated against the vertex count at the time they are set. Accepted edits
 * raise the version, which signals that the data changed, while refused ones log an error and
 * leave both data and version alone.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine {

Mesh::Mesh(std::string name) {
    SetName(std::move(name));
}

// Attributes survive if their length still matches: 4 normals stay when 4 new vertices arrive and
// are dropped when 5 do. Bounds are refreshed here, so callers needn't do it.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    // Attributes of another length no longer describe these vertices.
    if (_normals.size() != _vertices.size())
        _normals.clear();
    if (_uv.size() != _vertices.size())
        _uv.clear();
    if (_colors.size() != _vertices.size())
        _colors.clear();
    RecalculateBounds();
    ++_version;
}

namespace {
template <typename T>
bool SetAttribute(const Mesh& mesh, const char* what, std::vector<T>& target, std::vector<T> values) {
    // An empty list is accepted at any vertex count and removes the attribute. The result tells
    // the caller whether to raise the version.
    if (!values.empty() && values.size() != mesh.vertices().size()) {
        LogError(fmt::format("Mesh '{}': {} {} for {} vertices; ignored", mesh.Name(), values.size(), what,
                             mesh.vertices().size()));
        return false;
    }
    target = std::move(values);
    return true;
}
} // namespace

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (SetAttribute(*this, "normals", _normals, std::move(normals)))
        ++_version;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (SetAttribute(*this, "uvs", _uv, std::move(uv)))
        ++_version;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    if (SetAttribute(*this, "colours", _colors, std::move(colors)))
        ++_version;
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        LogError(fmt::format("Mesh '{}': sub-mesh count {} is below 1; ignored", Name(), count));
        return;
    }
    // Shrinking drops index lists from the end; growing adds empty ones.
    _subMeshes.resize(static_cast<size_t>(count));
    ++_version;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // The function returns a reference, so a bad index needs an empty list that outlives the call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount())
        return none;
    return _subMeshes[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<uint32_t> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        LogError(fmt::format("Mesh '{}': no sub-mesh {} (it has {})", Name(), subMesh, subMeshCount()));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        LogError(fmt::format("Mesh '{}' sub-mesh {}: {} indices is not a whole number of triangles", Name(),
                             subMesh, triangles.size()));
        return false;
    }
    // Every index is checked before anything is stored, so a failure halfway leaves the old
    // triangles whole. With 4 vertices, 3 is the highest index accepted. An empty list passes and
    // clears the sub-mesh.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= _vertices.size()) {
            LogError(
                fmt::format("Mesh '{}' sub-mesh {}: index {} at position {} is out of range ({} vertices)",
                            Name(), subMesh, triangles[i], i, _vertices.size()));
            return false;
        }
    }
    _subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    ++_version;
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::Zero());
    for (const auto& indices : _subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector3 a = _vertices[indices[i]];
            Vector3 b = _vertices[indices[i + 1]];
            Vector3 c = _vertices[indices[i + 2]];
            // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out of the front.
            Vector3 n = Vector3::Cross(b - a, c - a);
            normals[indices[i]] += n;
            normals[indices[i + 1]] += n;
            normals[indices[i + 2]] += n;
        }
    }
    // Sums cover all sub-meshes by this point, so shading is smooth across material borders
    // wherever they share a vertex. Vertices duplicated at one position stay separate.
    for (Vector3& n : normals)
        n = n.Normalized();
    _normals = std::move(normals);
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out: x values from 5 to 7 give
    // exactly that range.
    Vector3 lo = _vertices.front();
    Vector3 hi = lo;
    for (Vector3 v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds = Bounds::MinMax(lo, hi);
}

} // namespace engine
