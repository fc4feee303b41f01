#pragma once

// Internal to engine/physics: which colliders one query may report.

#include <span>

class btCollisionObject;
struct btBroadphaseProxy;

namespace engine {
class Collider;
}

namespace engine::physics_detail {

// A query's layer mask, its trigger setting (already resolved against the world's default) and the colliders
// its caller never wants back. MayHit answers from the broad phase, so Bullet runs no narrow phase on an
// object none of whose colliders could be reported (a sweep starting inside its own capsule would otherwise
// run GJK and EPA to their iteration limit on every call).
class QueryFilter {
public:
    QueryFilter(int layerMask, bool hitTriggers, std::span<Collider* const> ignored)
        : _layerMask(static_cast<unsigned>(layerMask)), _hitTriggers(hitTriggers), _ignored(ignored) {}

    [[nodiscard]] bool Accepts(const Collider* collider) const;
    [[nodiscard]] bool MayHit(const btCollisionObject* object) const;
    [[nodiscard]] bool MayHit(const btBroadphaseProxy* proxy) const;

private:
    unsigned _layerMask;
    bool _hitTriggers;
    std::span<Collider* const> _ignored;
};

} // namespace engine::physics_detail
