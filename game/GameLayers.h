#pragma once

namespace Tumblewick {

// The game's own layers. Designer data names them ("layer": "Ragdoll", masks as ["Default", "Ragdoll"]);
// plain numbers stay accepted.
struct GameLayers {
    // Every body and collider of a ragdoll, puppet or loose.
    static constexpr int Ragdoll = 8;
    // The walking character's own collider.
    static constexpr int Player = 9;
    // Every body and collider of a bot's ragdoll: the player's bones and the walking character ignore it.
    static constexpr int BotRagdoll = 10;

    // Enters the names above into the project-wide layer table; part of RegisterGameTypes. Main thread.
    static void RegisterNames();
};

} // namespace Tumblewick
