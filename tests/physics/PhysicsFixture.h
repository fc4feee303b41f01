/*
 * Provides the shared scene helpers for the physics tests. PhysicsTest owns a world whose time
 * moves only when a test asks for it, and builds boxes, spheres and a floor whose positions are
 * easy to calculate with. ContactLog can be added to an object to turn the engine's contact
 * callbacks into a list that a test searches afterwards. A test normally creates its objects,
 * calls Steps and then reads transforms, bodies or the log.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

// Records every contact and trigger callback of its object; hooks let a test act from inside one.
class ContactLog : public engine::Component {
public:
    // One callback, copied into plain values so that it can still be read after the other object
    // is gone. Trigger callbacks fill only the kind, the name and the collider id; the remaining
    // members keep their defaults.
    struct Entry {
        std::string kind;  // "Enter", "Stay", "Exit", "TriggerEnter", ...
        std::string other; // other collider's object name ("" when it is gone)
        int32_t otherColliderId = 0;
        int32_t otherObjectId = 0;
        int layer = 0;
        engine::Vector3 relativeVelocity;
        engine::Vector3 impulse;
        int contactCount = 0;
        engine::Vector3 normal; // of the first contact
    };
    std::vector<Entry> entries;
    // Empty unless a test sets them. Each runs after its callback has been recorded, so a hook
    // already finds its own entry at the back of the list.
    std::function<void(ContactLog&, const engine::Collision&)> onEnter, onStay, onExit;
    std::function<void(ContactLog&, engine::Collider&)> onTriggerEnter;

    void OnCollisionEnter(const engine::Collision& c) override { Note("Enter", c, onEnter); }
    void OnCollisionStay(const engine::Collision& c) override { Note("Stay", c, onStay); }
    void OnCollisionExit(const engine::Collision& c) override { Note("Exit", c, onExit); }
    void OnTriggerEnter(engine::Collider& other) override {
        NoteTrigger("TriggerEnter", other);
        if (onTriggerEnter)
            onTriggerEnter(*this, other);
    }
    void OnTriggerStay(engine::Collider& other) override { NoteTrigger("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { NoteTrigger("TriggerExit", other); }

    [[nodiscard]] int Count(const std::string& kind) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.kind == kind;
        return n;
    }
    // Returns the earliest match, or null when there is none. The pointer leads into the entries
    // vector, so a callback recorded later can invalidate it; read it before stepping again.
    [[nodiscard]] const Entry* First(const std::string& kind) const {
        for (const Entry& e : entries)
            if (e.kind == kind)
                return &e;
        return nullptr;
    }

private:
    // Shared path of the three collision callbacks, which differ only in the kind and the hook
    // passed in.
    void Note(const char* kind, const engine::Collision& c,
              const std::function<void(ContactLog&, const engine::Collision&)>& hook) {
        Entry e;
        e.kind = kind;
        // The other object can be null here, in which case the name stays empty while the ids are
        // still recorded.
        e.other = c.gameObject() ? c.gameObject()->Name() : "";
        e.otherColliderId = c.colliderInstanceID();
        e.otherObjectId = c.gameObjectInstanceID();
        e.layer = c.layer();
        e.relativeVelocity = c.relativeVelocity();
        e.impulse = c.impulse();
        e.contactCount = c.contactCount();
        // With no contact points there is nothing at index 0, so the normal keeps its default.
        if (c.contactCount() > 0)
            e.normal = c.GetContact(0).normal;
        entries.push_back(e);
        if (hook)
            hook(*this, c);
    }
    void NoteTrigger(const char* kind, engine::Collider& other) {
        Entry e;
        e.kind = kind;
        e.other = other.gameObject().Name();
        e.otherColliderId = other.GetInstanceID();
        entries.push_back(e);
    }
};

// A world on a stepped clock with one fixed step (0.02 s) per frame.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { world.UseSteppedClock(); }

    // The frame length equals the fixed step, so count is also the number of physics steps:
    // Steps(50) is one second.
    void Steps(int count) { world.StepFrames(count, 0.02); }

    // A box; mass 0 makes it static (no body).
    engine::GameObject* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, float mass) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        if (mass > 0.0f)
            go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    engine::GameObject* Sphere(const std::string& name, engine::Vector3 position, float radius, float mass) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        if (mass > 0.0f)
            go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }
    // A static 40 x 1 x 40 slab whose top face is at y = 0.
    engine::GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, 0.0f); }

    // Dereferences the lookup unchecked, so the object must have a body. One made by Box or Sphere
    // with mass 0 does not.
    static engine::Rigidbody& BodyOf(engine::GameObject* go) { return *go->GetComponent<engine::Rigidbody>(); }

    engine::World world;
};

} // namespace physics_test
