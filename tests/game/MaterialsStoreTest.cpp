/*
 * Checks the store that records which materials each ragdoll owns. The store is a singleton
 * working on the current save layer's PlayerData, so tests prepare the ownership map there, call
 * the store and then compare the flag lists and the number of DataChanged events.
 */
#include "GameFixture.h"

#include "game/Save/RagdollMaterialsStore.h"

namespace {

using namespace Tumblewick;
using game_tests::SavedGameTest;
using Flags = std::vector<bool>;

class MaterialsStore : public SavedGameTest {
protected:
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    int changes = 0;
    // Called after a test's setup writes, so that those are not counted.
    void Count() {
        save->PlayerData->DataChanged.Add([this] { ++changes; });
    }
    // Needs an existing flag list for the ragdoll, since the inner value is dereferenced
    // unchecked.
    Flags& FlagsOf(int ragdoll) { return *(*save->PlayerData->OwnedMaterialsByRagdoll())[ragdoll]; }
};

TEST_F(MaterialsStore, QueriesWithNegativeIndicesTouchNothingAndAMissingMapIsCreated) {
    save->PlayerData->SetOwnedMaterialsByRagdoll(std::nullopt);
    Count();
    EXPECT_FALSE(store.IsOwned(-1, 0));
    EXPECT_FALSE(store.IsOwned(0, -1));
    EXPECT_FALSE(save->PlayerData->OwnedMaterialsByRagdoll().has_value());
    EXPECT_EQ(changes, 0);
    // The first query with valid indices creates the missing map, so even this read raises one
    // change.
    EXPECT_FALSE(store.IsOwned(0, 0));
    EXPECT_TRUE(save->PlayerData->OwnedMaterialsByRagdoll().has_value());
    EXPECT_EQ(changes, 1);
}

TEST_F(MaterialsStore, SetOwnedGrowsTheArrayAndAlwaysRaises) {
    (*save->PlayerData->OwnedMaterialsByRagdoll())[2] = Flags{true};
    Count();
    // Writing index 4 of a one-element list grows it to five, with false in the gap.
    store.SetOwned(2, 4, true);
    EXPECT_EQ(FlagsOf(2), (Flags{true, false, false, false, true}));
    EXPECT_EQ(changes, 1);
    store.SetOwned(2, 7, false);
    EXPECT_EQ(FlagsOf(2).size(), 8u);
    // The flag is already true, yet this raises the third change.
    store.SetOwned(2, 4, true);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(store.IsOwned(2, 4));
    EXPECT_FALSE(store.IsOwned(2, 9));
}

TEST_F(MaterialsStore, EnsureEntryCases) {
    Count();
    // With false, an empty list is added silently; with true, slot 0 becomes owned and a change is
    // raised.
    store.EnsureEntryForRagdoll(3, false);
    EXPECT_EQ(FlagsOf(3), Flags{});
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(store.IsOwned(3, 0));
    store.EnsureEntryForRagdoll(3, true);
    EXPECT_EQ(FlagsOf(3), (Flags{true}));
    EXPECT_EQ(changes, 1);

    (*save->PlayerData->OwnedMaterialsByRagdoll())[4] = Flags{false, true};
    // Slot 0 is switched on while slot 1 keeps its value.
    store.EnsureEntryForRagdoll(4, true);
    EXPECT_EQ(FlagsOf(4), (Flags{true, true}));
    (*save->PlayerData->OwnedMaterialsByRagdoll())[5] = Flags{true, false};
    const int before = changes;
    // Slot 0 is already owned, so nothing is raised.
    store.EnsureEntryForRagdoll(5, true);
    EXPECT_EQ(changes, before);
    store.EnsureEntryForRagdoll(9, true);
    EXPECT_EQ(FlagsOf(9), (Flags{true}));
}

TEST_F(MaterialsStore, CurrentRagdollOperationsFollowTheProgressRecord) {
    save->PlayerData->SetCurrentRagdollIndex(1);
    store.SetOwnedForCurrent(2, true);
    EXPECT_TRUE(store.IsOwnedForCurrent(2));
    EXPECT_TRUE(store.IsOwned(1, 2));
    EXPECT_FALSE(store.IsOwned(0, 2));
}

TEST(MaterialsStoreWithoutSaveLayer, EverythingIsFalseOrNothing) {
    // This world has no SaveManager, so writes are dropped and queries answer false.
    engine::World world;
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    EXPECT_FALSE(store.IsOwned(0, 0));
    store.SetOwned(0, 0, true);
    store.EnsureEntryForCurrent(true);
    EXPECT_FALSE(store.IsOwnedForCurrent(0));
}

} // namespace
