#pragma once

// Internal to engine/physics: turns Bullet's contact manifolds into begin / stay / end per collider pair and
// delivers them, after the step, to the components of both sides.

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <cstdint>
#include <vector>

class btDispatcher;
class btManifoldPoint;

namespace engine {

class Collider;
class Collision;
class GameObject;
class Rigidbody;

class ContactTracker {
public:
    // Starts with room for a busy scene's contacts, so steps do not allocate as the count first climbs.
    ContactTracker();

    // Reads this step's manifolds. Call right after the simulation step, before anything changes the world.
    void Collect(btDispatcher& dispatcher);
    // Calls the handlers for what Collect found. Handlers may destroy, disable and move anything; forces they
    // add act in the next step.
    void Dispatch();
    // Pairs touching after the last step (tests, diagnostics).
    [[nodiscard]] size_t PairCount() const { return _previous.size(); }

private:
    enum class Kind { Enter, Stay, Exit };

    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
        Ref<GameObject> object;     // the collider's object
        Ref<GameObject> bodyObject; // the body's object, when it differs
        int32_t colliderId = 0;
        int32_t objectId = 0;
        int layer = 0;
        uint32_t epoch = 0;
    };

    // Sides are ordered by collider instance id; points, velocity and impulse are seen from side a.
    struct Pair {
        uint64_t key = 0;
        bool trigger = false;
        Side a, b;
        Vector3 relativeVelocity;
        Vector3 impulse;
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
    };

    struct RawPoint {
        uint64_t key;
        uint32_t sequence;
        Collider* a;
        Collider* b;
        const btManifoldPoint* point;
        bool flipped; // side a is the manifold's second object
        bool trigger;
        bool solved;  // some dynamic side of the manifold was awake, so its impulses are this step's
    };

    struct Event {
        Kind kind;
        bool fromPrevious;
        uint32_t index;
    };

    void BuildPairs();
    void Diff();
    void Deliver(Kind kind, const Pair& pair, bool sideA);
    void DeliverTo(GameObject* target, Kind kind, const Pair& pair, bool sideA, const Collision* collision,
                   Collider* otherCollider);
    [[nodiscard]] static bool StillDeliverable(Kind kind, const Side& me, const Side& other);
    // Whether a component of the object has a contact or trigger callback.
    [[nodiscard]] static bool HasListener(const GameObject* object);
    static void FillSide(Side& side, Collider& collider);

    std::vector<RawPoint> _raw;
    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<ContactPoint> _points;
    std::vector<ContactPoint> _flipped;
    std::vector<Event> _events;
    uint32_t _sequence = 0;
};

} // namespace engine
