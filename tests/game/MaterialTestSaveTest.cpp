/*
 * Exercises a tool that unlocks ragdoll materials and logs what is owned, judging it by captured
 * log lines alone. The fixture adds an EconomyManager to the world and selects ragdoll 2, which is
 * why the expected messages name that ragdoll. The last test does without the fixture and leaves
 * collaborators out, to see which absence gets reported.
 */
#include "game/MaterialTestSave.h"

#include "game/Economy/EconomyManager.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tumblewick;

class MaterialTestSaveTest : public game_tests::SavedGameTest {
protected:
    MaterialTestSaveTest() {
        engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
        tool = engine::GameObject::Create("DevTools")->AddComponent<MaterialTestSave>();
        save->PlayerData->SetCurrentRagdollIndex(2);
    }
    MaterialTestSave* tool = nullptr;
};

TEST_F(MaterialTestSaveTest, UnlockingSaysWhetherTheMaterialWasNewAndListsWhatIsOwned) {
    engine::LogCapture log;
    tool->TestUnlockMaterial(3);
    tool->TestUnlockMaterial(3);
    // A negative id is refused with an error, and the list logged next must still hold 3 alone.
    tool->TestUnlockMaterial(-1);
    tool->LogOwnedMaterialsForCurrent();
    EXPECT_TRUE(log.Contains("[MaterialTestSave] Unlocked material 3 for ragdoll 2"));
    EXPECT_TRUE(log.Contains("[MaterialTestSave] Material 3 already unlocked for ragdoll 2"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[MaterialTestSave] Failed to unlock material -1 for ragdoll 2"), 1);
    EXPECT_TRUE(log.Contains("[MaterialTestSave] Owned materials for ragdoll 2: 3"));
}

TEST_F(MaterialTestSaveTest, TheOwnedListIsAscendingWithoutSpacesOrSaysWhenThereIsNone) {
    struct Case {
        std::optional<std::vector<bool>> flags; // nullopt: the ragdoll has no entry
        const char* line;
    };
    // A flag's position is the material id, so true, false, true reads as 0,2. An entry with no
    // flag set and a missing entry are worded differently.
    const Case cases[] = {
        {std::vector<bool>{true, false, true}, "[MaterialTestSave] Owned materials for ragdoll 2: 0,2"},
        {std::vector<bool>{false, false}, "[MaterialTestSave] Owned materials for ragdoll 2: (none)"},
        {std::nullopt, "[MaterialTestSave] No owned materials for ragdoll 2"},
    };
    for (const Case& c : cases) {
        // A fresh map replaces the whole saved one, so the nullopt case really has no entry left
        // over from the case before.
        OwnedMaterialsMap map;
        if (c.flags)
            map[2] = *c.flags;
        save->PlayerData->SetOwnedMaterialsByRagdoll(map);
        engine::LogCapture log;
        tool->LogOwnedMaterialsForCurrent();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}

TEST(MaterialTestSaveAlone, WithoutEconomyOrSaveItWarnsAndChangesNothing) {
    engine::World world;
    auto* tool = engine::GameObject::Create("DevTools")->AddComponent<MaterialTestSave>();
    engine::LogCapture log;
    tool->TestUnlockMaterial(1);
    engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
    // The manager exists now but no player data does, so this call and the listing below each warn
    // about PlayerData, giving two. The first call got no further than the missing manager.
    tool->TestUnlockMaterial(1);
    tool->LogOwnedMaterialsForCurrent();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[MaterialTestSave] EconomyManager.Instance is null"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[MaterialTestSave] PlayerData is null"), 2);
}

} // namespace
