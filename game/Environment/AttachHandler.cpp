#include "game/Environment/AttachHandler.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/Environment/Attachable.h"

#include <algorithm>

namespace Tumblewick {
namespace {

// A point farther than this from its body jumped there (the character was teleported, or the ragdoll was
// just placed for a respawn): the body is placed on it rather than swept, since a sweep would hand it the
// jump as a velocity (50 m/s per metre at the 0.02 s step) and throw it the moment it is turned loose.
// Carrying at any walking pace stays far below it.
constexpr float kJumpDistance = 1.0f;

} // namespace

void AttachHandler::Register(Attachable* attachable) {
    if (!engine::IsAlive(attachable) || IsRegistered(attachable))
        return;
    _attachedObjects.emplace_back(attachable);
}

void AttachHandler::Unregister(Attachable* attachable) {
    std::erase_if(_attachedObjects, [attachable](const engine::Ref<Attachable>& a) { return a == attachable; });
}

bool AttachHandler::IsRegistered(const Attachable* attachable) const {
    return std::any_of(_attachedObjects.begin(), _attachedObjects.end(),
                       [attachable](const engine::Ref<Attachable>& a) { return a.Get() == attachable; });
}

int AttachHandler::Count() const {
    return static_cast<int>(std::count_if(_attachedObjects.begin(), _attachedObjects.end(),
                                          [](const engine::Ref<Attachable>& a) { return static_cast<bool>(a); }));
}

void AttachHandler::FixedUpdate() {
    bool sawDead = false;
    for (const engine::Ref<Attachable>& ref : _attachedObjects) {
        Attachable* attachable = ref.Get();
        if (!attachable) {
            sawDead = true;
            continue;
        }
        engine::Transform* point = attachable->GetAttachPoint();
        engine::Rigidbody* body = attachable->Rigidbody();
        if (!point || !engine::IsAlive(body))
            continue;
        if (engine::Vector3::Distance(body->position(), point->position()) > kJumpDistance) {
            attachable->Align();
            continue;
        }
        body->MovePosition(point->position());
        body->MoveRotation(point->rotation());
    }
    if (sawDead)
        std::erase_if(_attachedObjects, [](const engine::Ref<Attachable>& a) { return !a; });
}

} // namespace Tumblewick
