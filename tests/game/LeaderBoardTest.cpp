#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/render/TextLabel.h"
#include "game/Bots/LeaderBoard/FakeLeaderBoard.h"
#include "game/Bots/LeaderBoard/LeaderBoardRow.h"
#include "game/Bots/LeaderBoard/RivalRows.h"

#include <regex>
#include <set>

namespace {

using namespace Tumblewick;

TEST(RivalRows, MoneyTextGroupsThousandsWithSpaces) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "$0"}, {999, "$999"}, {1000, "$1 000"}, {2512345, "$2 512 345"}, {2147483647, "$2 147 483 647"},
        {12345678901, "$12 345 678 901"}};
    for (const auto& [money, text] : cases)
        EXPECT_EQ(RivalRows::MoneyText(money), text);
}

// Rivals start a gap above the player (at least 2,000,000, else 5 % of the player's money), the lowest another
// 0..1,499,999 + 500,000..3,999,999 on top, neighbours 500,000..3,999,999 apart, ranked 1.. from the top.
TEST(RivalRows, RivalsAreAlwaysAheadOfThePlayer) {
    struct Case {
        int64_t player;
        int64_t gap;
    };
    for (const Case c : {Case{0, 2'000'000}, Case{39'999'999, 2'000'000}, Case{100'000'000, 5'000'000},
                         Case{2'147'483'647, 107'374'184}}) {
        for (uint32_t seed = 0; seed < 50; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<RivalRow> rows = RivalRows::Generate(c.player, 10, {"A", "B"});
            ASSERT_EQ(rows.size(), 10u);
            const int64_t lowest = rows.back().score - c.player - c.gap;
            EXPECT_GE(lowest, 500'000) << c.player;
            EXPECT_LE(lowest, 1'499'999 + 3'999'999) << c.player;
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].rank, static_cast<int32_t>(i + 1));
                if (i > 0) {
                    EXPECT_GE(rows[i - 1].score - rows[i].score, 500'000);
                    EXPECT_LE(rows[i - 1].score - rows[i].score, 3'999'999);
                }
            }
        }
    }
}

// With three names and ten rows, the three rivals drawn first (the three lowest) get the three names; the
// others each get a name followed by a number. With no names at all, "@player" and 1000..9998.
TEST(RivalRows, NamesAreUniqueUntilTheListRunsOut) {
    engine::Random::InitState(99);
    const std::vector<RivalRow> rows = RivalRows::Generate(0, 10, {"Tumbler", "WobbleKing", "SirFlop"});
    std::set<std::string> lowestThree;
    for (size_t i = 7; i < 10; ++i)
        lowestThree.insert(rows[i].name);
    EXPECT_EQ(lowestThree, (std::set<std::string>{"Tumbler", "WobbleKing", "SirFlop"}));
    const std::regex numbered("(Tumbler|WobbleKing|SirFlop)([1-9][0-9]{0,3})");
    for (size_t i = 0; i < 7; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(rows[i].name, m, numbered)) << rows[i].name;
        EXPECT_LE(std::stoi(m[2]), 9998);
    }

    for (const RivalRow& row : RivalRows::Generate(0, 200, {})) {
        ASSERT_TRUE(std::regex_match(row.name, std::regex("@player[0-9]{4}"))) << row.name;
        EXPECT_GE(std::stoi(row.name.substr(7)), 1000);
        EXPECT_LE(std::stoi(row.name.substr(7)), 9998);
    }
}

// The board on the save layer: built when enabled from the lifetime total (a negative one shows and counts as
// 0), rebuilt on every change of the progress record while enabled, left alone once disabled.
class LeaderBoardTest : public game_tests::SavedGameTest {
protected:
    LeaderBoardTest() {
        engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
        engine::GameObject* boardObject = engine::GameObject::Create("Board");
        boardObject->SetActive(false);
        board = boardObject->AddComponent<FakeLeaderBoard>();
        board->_nicknamesResourcePath = "Nicknames";
        total = Label("Total");
        board->_playerTotalMoneyText = total;
        for (int i = 0; i < 4; ++i) {
            if (i == 2) {
                board->_rows.emplace_back(); // a row widget missing from the array
                continue;
            }
            auto* row = engine::GameObject::Create("Row")->AddComponent<LeaderBoardRow>();
            row->_rank = Label("Rank");
            row->_score = Label("Score");
            row->_name = Label("Name");
            board->_rows.emplace_back(row);
            rows.push_back(row);
        }
    }
    engine::TextLabel* Label(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::TextLabel>();
    }
    [[nodiscard]] int64_t Score(const LeaderBoardRow& row) const {
        std::string digits;
        for (char c : row._score->text())
            if (c >= '0' && c <= '9')
                digits += c;
        return std::stoll(digits);
    }

    FakeLeaderBoard* board = nullptr;
    engine::TextLabel* total = nullptr;
    std::vector<LeaderBoardRow*> rows;
};

TEST_F(LeaderBoardTest, BuildsOnEnableAndOnEveryProgressChange) {
    save->PlayerData->_totalMoney = -50;
    board->gameObject().SetActive(true);
    EXPECT_EQ(total->text(), "$0");
    ASSERT_EQ(board->Nicknames().size(), 3u);
    const std::regex money("\\$[1-9][0-9]{0,2}( [0-9]{3})*");
    const char* ranks[] = {"#1", "#2", "#4"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->_rank->text(), ranks[i]);
        EXPECT_TRUE(std::regex_match(rows[i]->_score->text(), money)) << rows[i]->_score->text();
        EXPECT_FALSE(rows[i]->_name->text().empty());
        EXPECT_GE(Score(*rows[i]), 2'500'000);
    }
    EXPECT_GT(Score(*rows[0]), Score(*rows[1]));

    save->PlayerData->SetTotalMoney(100'000'000);
    EXPECT_EQ(total->text(), "$100 000 000");
    EXPECT_GE(Score(*rows.back()), 100'000'000 + 5'000'000 + 500'000);

    board->gameObject().SetActive(false);
    save->PlayerData->SetTotalMoney(7);
    EXPECT_EQ(total->text(), "$100 000 000");
}

// Without a save layer the board shows 0 and rivals drawn from 0.
TEST(LeaderBoardAlone, WithoutASaveLayerShowsZero) {
    engine::LogCapture log; // the board builds once as it is added, before its resource name is set
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    auto* board = engine::GameObject::Create("Board")->AddComponent<FakeLeaderBoard>();
    auto* label = engine::GameObject::Create("Total")->AddComponent<engine::TextLabel>();
    board->_nicknamesResourcePath = "Nicknames";
    board->_playerTotalMoneyText = label;
    board->Build();
    EXPECT_EQ(label->text(), "$0");
}

} // namespace
