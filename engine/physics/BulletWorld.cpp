/*
 * Sets up one Bullet world and decides which of its objects may touch. PairFilter judges pairs in
 * the broad phase, PairDispatcher then drops those that are inactive or excluded by Bullet's own
 * checks, and CombineMaterials writes friction and bounce into the contacts that result. The
 * filter reads engine data from the objects' tags, the material lookup through
 * PhysicsWorld::ColliderOf.
 */
#include "engine/physics/BulletWorld.h"

#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTag.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {
namespace {

// Contacts slower than this do not bounce (resting bodies would jitter otherwise).
constexpr float kBounceThreshold = 2.0f;

bool IsDynamicBody(const PhysicsTag& tag) { return tag.collider == nullptr && tag.body && tag.dynamic; }

// Returns a reference either to the collider's own material or to one static default shared by all
// contacts.
const PhysicMaterial& MaterialOf(const btCollisionObjectWrapper* wrapper, int index) {
    static const PhysicMaterial defaults;
    const Collider* collider = PhysicsWorld::ColliderOf(wrapper->getCollisionObject(), index);
    if (collider && collider->sharedMaterial())
        return *collider->sharedMaterial();
    return defaults;
}

} // namespace

// The shape is static and shared, so a holder must never delete it.
btCollisionShape* SharedEmptyShape() {
    static btEmptyShape shape;
    return &shape;
}

bool PairFilter::Allows(const PhysicsTag& a, const PhysicsTag& b) const {
    if (!a.detectCollisions || !b.detectCollisions)
        return false;
    if (!_layers.Collide(a.layer, b.layer))
        return false;
    if (a.trigger && b.trigger)
        return false;
    if (a.body && a.body == b.body)
        return false;
    // One side with a body is enough: a bodiless trigger still pairs with a kinematic body, which
    // the dynamic test below would refuse.
    if (a.trigger || b.trigger)
        return a.body != nullptr || b.body != nullptr;
    return IsDynamicBody(a) || IsDynamicBody(b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const PhysicsTag* tag0 = object0 ? TagOf(object0) : nullptr;
    const PhysicsTag* tag1 = object1 ? TagOf(object1) : nullptr;
    // Objects without a tag fall back to Bullet's group and mask bits, where both sides must
    // agree.
    if (!tag0 || !tag1)
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    return Allows(*tag0, *tag1);
}

bool PairDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!body0->isActive() && !body1->isActive())
        return false;
    // Asked both ways, since either object may carry the exclusion.
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // Manifolds go back to the dispatcher before resize(0) drops the pointers to them.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
}

// reserve raises capacity only, so counts start at zero and a larger step can still grow the
// pools. Friction gets two rows per contact: 512 contacts make 1024.
Solver::Solver() {
    constexpr int kBodies = 128, kContacts = 512, kJointRows = 512;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(kContacts * 2);
    m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(kContacts * 2);
    m_orderNonContactConstraintPool.reserve(kJointRows);
    m_tmpConstraintSizesPool.reserve(kJointRows);
}

// Members are built in declaration order, so filter does not exist yet when world is constructed;
// it is hooked up in the body.
BulletWorld::BulletWorld(const LayerMatrix& layers)
    : dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration),
      filter(layers) {
    BulletHeap::Install();
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static objects keep their bounds until we move them; only awake bodies are refreshed each step.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
    // This hook is global to the process, and Bullet calls it only when one of the two objects has
    // CF_CUSTOM_MATERIAL_CALLBACK set.
    gContactAddedCallback = &CombineMaterials;
}

BulletWorld::~BulletWorld() = default;

bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int /*part0*/, int index0,
                      const btCollisionObjectWrapper* object1, int /*part1*/, int index1) {
    const PhysicMaterial& m0 = MaterialOf(object0, index0);
    const PhysicMaterial& m1 = MaterialOf(object1, index1);
    point.m_combinedFriction =
        PhysicMaterial::Combine(m0.dynamicFriction(), m0.frictionCombine(), m1.dynamicFriction(), m1.frictionCombine());
    point.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness(), m0.bounceCombine(), m1.bounciness(), m1.bounceCombine());
    return true;
}

} // namespace engine::physics_detail
