#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/render/BatchVertex.h"

#include <cstdint>
#include <span>

namespace engine {

class Material;
class Mesh;
class Renderer;
class Texture2D;

// One draw the render system hands to a device: a sub-mesh with its model matrix, or generated vertices
// (already in world space, or in pixels for the overlay pass) with their indices. The pointers and spans
// stay valid until the frame ends.
struct DrawItem {
    const Renderer* renderer = nullptr; // null for overlay draws
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    std::span<const BatchVertex> vertices;
    std::span<const uint32_t> indices;
    // Overrides the material's main texture when set (font atlases, sprite sheets).
    const Texture2D* texture = nullptr;
    Matrix4x4 model = Matrix4x4::Identity();
    uint32_t renderingLayerMask = 1;
    int sortingOrder = 0;
    float viewDepth = 0.0f; // distance along the camera's forward axis, for sorting
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false;
    bool doubleSided = false;
};

} // namespace engine
