/*
 * Fills the leaderboard from the player's total money, once on enable and again whenever the
 * subscribed progress record reports a change. OnDisable undoes the subscription that OnEnable
 * made.
 */
#include "game/Bots/LeaderBoard/FakeLeaderBoard.h"

#include "game/Bots/LeaderBoard/RivalRows.h"
#include "game/Bots/NicknameList.h"
#include "game/Save/SaveManager.h"

#include <algorithm>

namespace Tumblewick {

void FakeLeaderBoard::OnEnable() {
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData) {
        _subscribed = save->PlayerData;
        _subscribed->DataChanged.Add(this, &FakeLeaderBoard::Build);
    }
    Build();
}

void FakeLeaderBoard::OnDisable() {
    if (_subscribed)
        _subscribed->DataChanged.Remove(this, &FakeLeaderBoard::Build);
    _subscribed.reset();
}

void FakeLeaderBoard::Build() {
    _nicknames = NicknameList::Load(_nicknamesResourcePath);
    const SaveManager* save = SaveManager::Instance();
    // A missing save or a negative total counts as 0.
    const int64_t playerMoney = save && save->PlayerData ? std::max(0, save->PlayerData->TotalMoney()) : 0;
    if (engine::TextLabel* total = _playerTotalMoneyText.Get())
        total->SetText(RivalRows::MoneyText(playerMoney));
    // The player's total is already written by now, so a board without rows still shows it.
    if (_rows.empty())
        return;
    const std::vector<RivalRow> rivals =
        RivalRows::Generate(playerMoney, static_cast<int>(_rows.size()), _nicknames);
    // Rivals come sorted, so the first widget shows the top rank; an empty widget slot leaves its
    // rank off the board.
    for (size_t i = 0; i < rivals.size() && i < _rows.size(); ++i)
        if (LeaderBoardRow* row = _rows[i].Get())
            row->SetText("#" + std::to_string(rivals[i].rank), RivalRows::MoneyText(rivals[i].score), rivals[i].name);
}

} // namespace Tumblewick
