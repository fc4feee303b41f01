/*
 * Registers the bot and leaderboard components with the engine, each under a text name.
 */
#include "game/Bots/BotTypes.h"

#include "engine/core/Registration.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotAgent.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotMaterialHandler.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/BotReuseCounter.h"
#include "game/Bots/BotScenePoints.h"
#include "game/Bots/LeaderBoard/FakeLeaderBoard.h"
#include "game/Bots/LeaderBoard/LeaderBoardRow.h"

namespace Tumblewick {

// The strings are the names designer data uses and stand apart from the C++ class names, so
// renaming a class does not require a new string, while changing a string does change the designer
// name. A new component of this group needs its own line here.
void RegisterBotTypes() {
    engine::RegisterComponent<BotScenePoints>("BotScenePoints");
    engine::RegisterComponent<BotReuseCounter>("BotReuseCounter");
    engine::RegisterComponent<BotNameBillboard>("BotNameBillboard");
    engine::RegisterComponent<BotMaterialHandler>("BotMaterialHandler");
    engine::RegisterComponent<AttachableBot>("AttachableBot");
    engine::RegisterComponent<BotAgent>("BotAgent");
    engine::RegisterComponent<BotManager>("BotManager");
    engine::RegisterComponent<LeaderBoardRow>("LeaderBoardRow");
    engine::RegisterComponent<FakeLeaderBoard>("FakeLeaderBoard");
}

} // namespace Tumblewick
