#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLabel.h"
#include "game/Bots/LeaderBoard/LeaderBoardRow.h"

#include <memory>
#include <string>
#include <vector>

namespace Tumblewick {

class PlayerProgressData;

// The hub's board: the player's lifetime earnings and a ranking of invented rivals always ahead of them.
// Rebuilt whole when enabled and on every change of the progress record; nothing is stored, every rebuild
// draws new rivals.
class FakeLeaderBoard : public engine::Component {
public:
    // Rebuilds the board: the nickname list, the player's total and one rival per row widget.
    void Build();

    [[nodiscard]] const std::vector<std::string>& Nicknames() const { return _nicknames; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<FakeLeaderBoard>& r) {
        r.Field("_playerTotalMoneyText", &FakeLeaderBoard::_playerTotalMoneyText)
            .Field("_rows", &FakeLeaderBoard::_rows)
            .Field("_nicknamesResourcePath", &FakeLeaderBoard::_nicknamesResourcePath);
    }

    engine::Ref<engine::TextLabel> _playerTotalMoneyText;
    std::vector<engine::Ref<LeaderBoardRow>> _rows;
    std::string _nicknamesResourcePath = "NicknameDatabase";

private:
    std::vector<std::string> _nicknames;
    // The record subscribed to, so the same one is left on disable even if the save layer has replaced it.
    std::shared_ptr<PlayerProgressData> _subscribed;
};

} // namespace Tumblewick
