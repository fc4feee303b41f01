/*
 * Writes a row's texts through a helper that skips an unset label, so a row may lack some of its
 * labels.
 */
#include "game/Bots/LeaderBoard/LeaderBoardRow.h"

namespace Tumblewick {
namespace {

void Write(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* l = label.Get())
        l->SetText(text);
}

} // namespace

void LeaderBoardRow::SetText(const std::string& rank, const std::string& score, const std::string& name) {
    Write(_rank, rank);
    Write(_score, score);
    Write(_name, name);
}

} // namespace Tumblewick
