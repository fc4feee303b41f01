#pragma once

namespace Tumblewick {

// Designer names of the bots' and the leaderboard's components; part of RegisterGameTypes.
void RegisterBotTypes();

} // namespace Tumblewick
