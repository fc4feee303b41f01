#pragma once

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class FieldRegistry;

// Marks how the static colliders of its object and its children enter the navigation bake. Without a
// modifier a static collider is an obstacle: it blocks but is not walked on. The nearest modifier up the
// hierarchy decides.
class NavMeshModifier final : public Component {
public:
    // Designer data keys (see NavTypes.cpp).
    static void RegisterFields(FieldRegistry<NavMeshModifier>& r);

    // Its upward faces (within the slope limit) can be walked on.
    [[nodiscard]] bool walkable() const { return _walkable; }
    void SetWalkable(bool v) { _walkable = v; }
    // Area index 0..15 of its walkable faces (bit i of the queries' area masks).
    [[nodiscard]] int area() const { return _area; }
    void SetArea(int v) { _area = v; }
    // Left out of the bake altogether.
    [[nodiscard]] bool ignoreFromBuild() const { return _ignoreFromBuild; }
    void SetIgnoreFromBuild(bool v) { _ignoreFromBuild = v; }

private:
    bool _walkable = true;
    int _area = 0;
    bool _ignoreFromBuild = false;
};

} // namespace engine
