#pragma once

#include "engine/core/Ref.h"
#include "game/DontDestroyBehaviour.h"

#include <vector>

namespace Tumblewick {

class Attachable;

// Carries every registered Attachable's body to its point each physics step, with the physics engine's
// kinematic moves, so the puppet hangs from the character; a point that jumped (a teleported character) takes
// its body along by a teleport instead. Switching the component off stops the carrying
// (the ragdoll is loose); the registrations stay. Destroyed attachables are skipped and dropped.
class AttachHandler : public DontDestroyBehaviour<AttachHandler> {
public:
    // Appends unless already registered.
    void Register(Attachable* attachable);
    void Unregister(Attachable* attachable);
    [[nodiscard]] bool IsRegistered(const Attachable* attachable) const;
    // Live registrations.
    [[nodiscard]] int Count() const;

    void FixedUpdate() override;

private:
    std::vector<engine::Ref<Attachable>> _attachedObjects;
};

} // namespace Tumblewick
