#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLabel.h"

#include <string>

namespace Tumblewick {

// One row of the hub's leaderboard: rank, score and name labels standing on the board.
class LeaderBoardRow : public engine::Component {
public:
    // Writes the three labels; a missing label is skipped.
    void SetText(const std::string& rank, const std::string& score, const std::string& name);

    static void RegisterFields(engine::FieldRegistry<LeaderBoardRow>& r) {
        r.Field("_rank", &LeaderBoardRow::_rank).Field("_score", &LeaderBoardRow::_score).Field("_name", &LeaderBoardRow::_name);
    }

    engine::Ref<engine::TextLabel> _rank;
    engine::Ref<engine::TextLabel> _score;
    engine::Ref<engine::TextLabel> _name;
};

} // namespace Tumblewick
