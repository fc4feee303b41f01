#pragma once

// Internal to engine/physics: the Bullet objects behind one PhysicsWorld, and the rules that decide which pairs
// Bullet considers at all.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace engine::physics_detail {

struct PhysicsTag;

[[nodiscard]] inline PhysicsTag* TagOf(const btCollisionObject* object) {
    return static_cast<PhysicsTag*>(object->getUserPointer());
}

// 32 layers; bit b of row a set means layers a and b collide.
struct LayerMatrix {
    std::array<uint32_t, 32> rows;
    LayerMatrix() { rows.fill(0xFFFFFFFFu); }
    [[nodiscard]] bool Collide(int a, int b) const { return (rows[static_cast<size_t>(a)] >> b) & 1u; }
};

// Which collision objects pair up: layers, the detect switch, and the engine's rules (static and kinematic
// colliders meet only dynamic bodies, triggers meet any body, a body never meets its own triggers).
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : _layers(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    [[nodiscard]] bool Allows(const PhysicsTag& a, const PhysicsTag& b) const;

private:
    const LayerMatrix& _layers;
};

// Bullet skips pairs of static and kinematic objects in the narrow phase; triggers touched by kinematic bodies
// still need their overlap, so the broad-phase rules above are the only ones that apply.
class PairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// Bullet's discrete world, except that a step's predictive (continuous collision) contacts are handed back to
// the dispatcher's pool while their list keeps its capacity: Bullet clears the list, which frees it, so every
// step with a continuous hit allocated it again. The contacts made, and so the simulation, are Bullet's own.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

// Bullet's sequential impulse solver with its per-step pools sized for a busy scene from the start: Bullet
// grows them to exactly the count a step needs, so every new peak of bodies, contacts or joint rows allocated
// mid-game.
class Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver();
};

struct BulletWorld {
    explicit BulletWorld(const LayerMatrix& layers);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDefaultCollisionConfiguration configuration;
    PairDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    Solver solver;
    DynamicsWorld world;
    PairFilter filter;

    // Reused by overlap queries so they allocate nothing once warm.
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
    btAlignedObjectArray<btCollisionObject*> queryCandidates;
};

// The shape of a body with no collider: it moves but touches nothing.
[[nodiscard]] btCollisionShape* SharedEmptyShape();

// Friction and bounce of a contact from the two colliders' materials (Bullet's contact-added hook).
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int part0, int index0,
                      const btCollisionObjectWrapper* object1, int part1, int index1);

} // namespace engine::physics_detail
