/*
 * Checks that movement locks are counted and that MovementLockChanged reports just the steps away
 * from and back to zero. The lock state is static, so the fixture resets it around each test.
 */
#include "game/Input/InputLocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tumblewick::InputLocks;

class InputLocksTest : public ::testing::Test {
protected:
    InputLocksTest() {
        InputLocks::ResetForTests();
        _id = InputLocks::MovementLockChanged.Add([this](bool locked) { raised.push_back(locked); });
    }
    ~InputLocksTest() override {
        // The handler captures `this`, and the static event outlives the fixture.
        InputLocks::MovementLockChanged.Remove(_id);
        InputLocks::ResetForTests();
    }
    std::vector<bool> raised;

private:
    engine::Event<bool>::SubscriptionId _id = 0;
};

TEST_F(InputLocksTest, LocksNestAndOnlyTheOuterEdgesRaise) {
    InputLocks::LockMovement();
    InputLocks::LockMovement();
    InputLocks::UnlockMovement();
    EXPECT_TRUE(InputLocks::MovementLocked());
    EXPECT_EQ(raised, std::vector<bool>{true});
    InputLocks::UnlockMovement();
    EXPECT_FALSE(InputLocks::MovementLocked());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(InputLocksTest, UnlockWithoutALockStaysAtZeroAndRaisesNothing) {
    InputLocks::UnlockMovement();
    InputLocks::UnlockMovement();
    EXPECT_EQ(InputLocks::LockCount(), 0);
    EXPECT_TRUE(raised.empty());
    // Had the two stray unlocks taken the count to -2, this lock would give -1 instead of 1.
    InputLocks::LockMovement();
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(InputLocks::LockCount(), 1);
}

} // namespace
