/*
 * Decides whether a query may report a collider: its layer must be in the mask, triggers pass only
 * when the query wants them, and ignored ones never do. The MayHit overloads carry that test over
 * to Bullet's objects through their tag.
 */
#include "engine/physics/QueryFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTag.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine::physics_detail {

bool QueryFilter::Accepts(const Collider* collider) const {
    if (!collider)
        return false;
    // Layer 3 with mask 8 gives 8 >> 3 = 1, so it passes.
    if (((_layerMask >> collider->gameObject().layer()) & 1u) == 0)
        return false;
    if (collider->isTrigger() && !_hitTriggers)
        return false;
    return std::find(_ignored.begin(), _ignored.end(), collider) == _ignored.end();
}

bool QueryFilter::MayHit(const btCollisionObject* object) const {
    const PhysicsTag* tag = object ? TagOf(object) : nullptr;
    if (!tag)
        return false;
    if (tag->collider)
        return Accepts(tag->collider);
    if (!tag->body)
        return false;
    const std::vector<Collider*>& parts = tag->body->_colliders;
    // One acceptable part lets the whole body through, so the part actually hit still needs its
    // own Accepts.
    return std::any_of(parts.begin(), parts.end(), [this](const Collider* c) { return Accepts(c); });
}

bool QueryFilter::MayHit(const btBroadphaseProxy* proxy) const {
    return proxy && MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

} // namespace engine::physics_detail
