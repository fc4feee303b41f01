#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ColliderPenetration.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <span>
#include <vector>

class btCollisionObject;
class btDynamicsWorld;

namespace engine {

class Collider;
class ConfigurableJoint;
class ContactTracker;
class Rigidbody;
class World;

namespace physics_detail {
struct BulletWorld;
struct LayerMatrix;
class QueryFilter;
} // namespace physics_detail

// The simulation of one World, plugged into its frame loop: one Bullet step per fixed step, then contact and
// trigger callbacks on the main thread; interpolated poses written back after the frame's fixed steps.
// Components register themselves (world.GetOrAddSystem<PhysicsWorld>()); game code uses the Physics facade.
// Main thread only.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Before other systems, so their fixed-step work sees this step's poses.
    [[nodiscard]] int Priority() const override { return -100; }
    void OnFixedStep() override;
    void OnAfterFixedSteps() override;

    // One simulation step of dt seconds with contact dispatch, as a fixed step runs it.
    void Step(float dt);
    // Pushes transform changes made by game code into the simulation now.
    void SyncTransforms();

    [[nodiscard]] Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    [[nodiscard]] bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    // Layers 0..31. Pairs already touching end at the next step.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Capsule queries for kinematic movers (engine/character). The capsule runs between the centres of its
    // end spheres point1 and point2. Like the other queries they see poses as of the last step (or the last
    // SyncTransforms), and they allocate nothing. Colliders in ignored are never reported; Bullet does no
    // work on an object whose colliders are all ignored, masked out or triggers the query skips.
    // Every collider the capsule would hit sweeping maxDistance along direction, unordered, at most
    // results.size(); a collider it starts inside reports distance 0.
    int CapsuleCastNonAlloc(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                            std::span<RaycastHit> results, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers, std::span<Collider* const> ignored = {});
    // Every collider the capsule overlaps, each once with the push that separates them, at most results.size().
    int ComputeCapsulePenetrations(Vector3 point1, Vector3 point2, float radius,
                                   std::span<ColliderPenetration> results, int layerMask,
                                   QueryTriggerInteraction triggers, std::span<Collider* const> ignored = {});
    // Queries; see Physics for their contracts. They see the colliders as of the last step or sync.
    [[nodiscard]] bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers);
    // Every collider on the ray (its nearest hit each), nearest first, into hits (cleared first).
    void RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    // A sphere swept along the ray; colliders it overlaps at the start are not hit.
    [[nodiscard]] bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                                  float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // Colliders overlapping the sphere, up to results.size(); returns how many were written. No allocation.
    int OverlapSphere(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                      QueryTriggerInteraction triggers);
    void OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results, int layerMask,
                       QueryTriggerInteraction triggers);

    [[nodiscard]] int BodyCount() const { return static_cast<int>(_bodies.size()); }

    // The Bullet world behind this one, for benchmarks that step the very same bodies, shapes and joints in
    // Bullet alone to measure what the engine adds. Engine internal: stepping it directly skips damping
    // updates, kinematic moves, contact dispatch and pose write-back, so the engine's view goes stale.
    [[nodiscard]] btDynamicsWorld& RawBulletWorld();

    // Registration, called by the components themselves.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void MarkStructureDirty() { _structureDirty = true; }
    // Rebuilds or enters one body now instead of at the next flush (its joints come back at that flush).
    // Outside a step only; main thread.
    void SettleBody(Rigidbody& body);
    // Takes a game write of the body's transform into the simulation now, as the next flush would.
    void SyncBodyTransform(Rigidbody& body);
    // Places the body (and its transform) at once, keeping its velocities.
    void TeleportBody(Rigidbody& body, Vector3 position, Quaternion rotation);
    // Moves a kinematic body in the simulation only; the next step sweeps it there at the implied speed.
    void CarryKinematic(Rigidbody& body, Vector3 position, Quaternion rotation);
    void CarryWithParent(Rigidbody& body);

    // The world's physics system, created on first use.
    [[nodiscard]] static PhysicsWorld& Of(World& world);
    // The collider behind a Bullet object and the child index of its shape (engine internal).
    [[nodiscard]] static Collider* ColliderOf(const btCollisionObject* object, int shapePart);

private:
    friend class ContactTracker;
    friend class ConfigurableJoint;

    void Flush();
    void FlushStructure();
    void SyncMovedTransforms();
    void RebuildCollider(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void EnterBullet(Rigidbody& body);
    void LeaveBullet(Rigidbody& body);
    void EnterBullet(Collider& collider);
    void LeaveBullet(Collider& collider);
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    [[nodiscard]] Rigidbody* FindBody(const Collider& collider, const Rigidbody* excluded) const;
    void PlaceOwnObject(Collider& collider);
    void ApplyMoves();
    void RecordStepPoses();
    void WriteBack(bool frame, float alpha);
    void SortBodies();
    static void PreTick(btDynamicsWorld* world, float dt);
    void PlaceFollowers();
    void BuildJoint(ConfigurableJoint& joint);
    void DropConstraint(ConfigurableJoint& joint);
    void AfterStepJoints();
    void ProjectJoint(ConfigurableJoint& joint);
    // The layer, trigger and ignore rule of one query.
    [[nodiscard]] physics_detail::QueryFilter Filter(int layerMask, QueryTriggerInteraction triggers,
                                                     std::span<Collider* const> ignored = {}) const;
    template <typename Visit>
    void VisitSphereOverlaps(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers,
                             Visit&& visit);
    // Removes a registered item whose _index is its place in the list, in constant time.
    template <typename T>
    static void SwapRemove(std::vector<T*>& list, T& item) {
        const size_t at = static_cast<size_t>(item._index);
        list[at] = list.back();
        list[at]->_index = static_cast<int>(at);
        list.pop_back();
        item._index = -1;
    }

    std::unique_ptr<physics_detail::LayerMatrix> _layers;
    std::unique_ptr<physics_detail::BulletWorld> _bullet;
    std::unique_ptr<ContactTracker> _contacts;
    std::vector<Rigidbody*> _bodies;        // registered bodies
    std::vector<Rigidbody*> _bodiesByDepth; // the same, parents before children
    std::vector<Collider*> _ownColliders;   // static and trigger colliders (each has its own object)
    std::vector<ConfigurableJoint*> _joints;
    bool _structureDirty = true;
    bool _orderDirty = true;
    bool _queriesHitTriggers = true;
    bool _stepping = false;
};

} // namespace engine
