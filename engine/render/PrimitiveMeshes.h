#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

#include <memory>

namespace engine {

class GameObject;

// The shared mesh of each built-in shape, made on first use and kept while anything holds it (immutable by
// contract: edit a copy made with MakePrimitiveMesh instead).
[[nodiscard]] std::shared_ptr<const Mesh> GetPrimitiveMesh(PrimitiveType type);
// A fresh mesh of the shape, owned by the caller.
[[nodiscard]] std::shared_ptr<Mesh> MakePrimitiveMesh(PrimitiveType type);
// A new object named after the shape with a mesh filter and a mesh renderer carrying the default lit
// material (colliders come from the physics room).
GameObject* CreatePrimitive(PrimitiveType type);

} // namespace engine
