#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

template <typename T>
class FieldRegistry;

// The mesh a mesh renderer on the same object draws.
class MeshFilter final : public Component {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<MeshFilter>& r);

    [[nodiscard]] const std::shared_ptr<const Mesh>& sharedMesh() const { return _sharedMesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { _sharedMesh = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> _sharedMesh;
};

} // namespace engine
