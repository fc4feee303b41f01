/*
 * Checks a pointer that sweeps along a row of cells until a stop press locks the nearest one and
 * reports its multiplier. The fixture builds the row, pointer and stop button and records each
 * locked value. A test then lays out cells with Cells(), calls Restart() to begin a sweep, and
 * steps frames of fixed length to bring the pointer to a known x before stopping it. Turns()
 * reduces a longer sweep to the points where it changes direction.
 */
#include "game/UI/MultiplierPointerController.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/ui/UIFixture.h"

#include <vector>

namespace {

using Tumblewick::MultiplierPointerController;

// A row of 50-unit cells 100 units apart, starting at x = 0 of the pointer's parent. At 160 units per
// second and 16 frames a second the pointer moves exactly 10 units a frame.
class MultiplierPointerTest : public UIFixture {
protected:
    MultiplierPointerTest() {
        canvas = &MakeCanvas("Canvas").gameObject();
        row = &MakeRect("Row", &static_cast<engine::RectTransform&>(canvas->transform()), {400, 60});
        pointerRect = &MakeRect("Pointer", row, {10, 10});
        pointerRect->SetAnchoredPosition({-70, 30}); // x gets replaced, y is kept
        engine::RectTransform& stop = MakeRect("Stop", row, {80, 40});
        stop.gameObject().AddComponent<engine::Image>();
        stopButton = stop.gameObject().AddComponent<engine::Button>();
        pointer = row->gameObject().AddComponent<MultiplierPointerController>();
        pointer->_pointer = pointerRect;
        pointer->_stopButton = stopButton;
        pointer->_unitsPerSecond = 160.0f;
        pointer->Awake(); // the stop binding is made at creation; the fields were set after it
        pointer->SelectionLocked.Add([this](int32_t m) { locked.push_back(m); });
    }

    // Replaces the controller's list; cells from an earlier call stay in the row but are no longer
    // listed. The two lists may differ in length, which the multiplier tests use. Call Restart()
    // afterwards to sweep the new cells.
    void Cells(int count, std::vector<int32_t> multipliers = {3, 4, 5, 4, 3}) {
        pointer->_cells.clear();
        for (int i = 0; i < count; ++i) {
            engine::RectTransform& cell = MakeRect("Cell" + std::to_string(i), row, {50, 50});
            cell.SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
            pointer->_cells.emplace_back(&cell);
        }
        pointer->_multipliers = std::move(multipliers);
    }

    // 0.0625 is exact in binary and 160 * 0.0625 = 10, so tests can compare positions without a
    // tolerance.
    void Frames(int count) { world.StepFrames(count, 0.0625); }

    float X() const { return pointerRect->anchoredPosition().x; }

    // Where the pointer turns round, over `frames` frames, starting with where it stands.
    std::vector<float> Turns(int frames) {
        std::vector<float> turns{X()};
        float last = X();
        float heading = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const float step = X() - last;
            // A frame without movement has no direction, so it neither counts as a turn nor clears
            // the heading.
            if (step != 0.0f) {
                // A turn shows one frame late: for x = 90, 100, 90 the step changes from 10 to
                // -10, and `last` still holds the turning point, 100.
                if (heading != 0.0f && (step > 0.0f) != (heading > 0.0f))
                    turns.push_back(last);
                heading = step;
            }
            last = X();
        }
        // The end point is added even when it is no turn, so the frame counts are chosen to finish
        // on a cell.
        turns.push_back(last);
        return turns;
    }

    engine::GameObject* canvas = nullptr;
    engine::RectTransform* row = nullptr;
    engine::RectTransform* pointerRect = nullptr;
    engine::Button* stopButton = nullptr;
    MultiplierPointerController* pointer = nullptr;
    std::vector<int32_t> locked;
};

TEST_F(MultiplierPointerTest, SweepsThroughTheRowOnRealTimeWhilePaused) {
    // Cells out of order along x (0, 200, 100) tell a turn at each end from a slide back to the first cell.
    struct Case {
        const char* what;
        int cells;
        bool pingPong;
        int frames;
        std::vector<float> turns;
    };
    // At 10 units a frame, 80 frames cover 800 units. Ping-pong over x = 0, 200, 100 has legs of
    // 200, 100, 100, 200 and 200. Wrapping goes from 100 on to 0 in the same direction, so 100
    // does not show up as a turn.
    const Case cases[] = {
        {"two cells, ping-pong: 0 1 0 1 0", 2, true, 40, {0, 100, 0, 100, 0}},
        {"three cells, ping-pong: 0 1 2 1 0 1", 3, true, 80, {0, 200, 100, 200, 0, 200}},
        {"three cells, wrapping: 0 1 2 0 1 2 0", 3, false, 80, {0, 200, 0, 200, 0}},
    };
    // A zero time scale stops scaled time, so any movement below must come from real time.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : cases) {
        Cells(c.cells);
        if (c.cells == 3) {
            pointer->_cells[1]->SetAnchoredPosition({200, 0});
            pointer->_cells[2]->SetAnchoredPosition({100, 0});
        }
        pointer->_pingPong = c.pingPong;
        pointer->Restart();
        // Restart() puts x on the first cell but keeps the height set in the fixture.
        EXPECT_FLOAT_EQ(pointerRect->anchoredPosition().y, 30.0f) << c.what;
        EXPECT_EQ(Turns(c.frames), c.turns) << c.what;
        EXPECT_TRUE(pointer->IsMoving()) << c.what;
    }
}

TEST_F(MultiplierPointerTest, StopLocksTheNearestCellAndATieGoesToTheLowerOne) {
    Cells(3);
    pointer->Restart();
    Frames(5); // x = 50: midway between cells 0 and 1
    ASSERT_FLOAT_EQ(X(), 50.0f);
    // Goes through the button, which also proves that the binding made in Awake() works.
    stopButton->Press();
    EXPECT_EQ(pointer->SelectedIndex(), 0);
    EXPECT_EQ(locked, std::vector<int32_t>{3});
    EXPECT_EQ(X(), 0.0f); // snapped
    EXPECT_FALSE(stopButton->gameObject().activeSelf());
    EXPECT_FALSE(stopButton->interactable());

    Frames(10);
    EXPECT_EQ(X(), 0.0f);
    pointer->HandleStopClicked(); // a second press changes nothing
    EXPECT_EQ(locked.size(), 1u);

    // Restarting clears the lock, so a new selection can be made.
    pointer->Restart();
    Frames(6); // x = 60: nearer cell 1
    pointer->HandleStopClicked();
    EXPECT_EQ(pointer->SelectedIndex(), 1);
    EXPECT_EQ(pointer->CurrentMultiplier(), 4);
    EXPECT_TRUE(stopButton->gameObject().activeSelf() == false);
}

TEST_F(MultiplierPointerTest, OneCellLocksInsideRestart) {
    // With nowhere to sweep, the lock and its event happen during Restart(), so listeners must
    // subscribe before calling it.
    Cells(1, {7});
    pointer->Restart();
    EXPECT_TRUE(pointer->HasSelection());
    EXPECT_EQ(locked, std::vector<int32_t>{7});
    EXPECT_FALSE(pointer->IsMoving());
    EXPECT_FALSE(stopButton->gameObject().activeSelf());
}

TEST_F(MultiplierPointerTest, MultiplierOfACell) {
    struct Case {
        const char* what;
        std::vector<int32_t> multipliers;
        int cell;
        int32_t expected;
    };
    // Positions 0 to 4 have defaults of their own, such as 5 at position 2 and 3 at position 4;
    // later positions fall back to 1.
    const Case cases[] = {
        {"own value", {3, 4, 5, 4, 3, 9}, 5, 9},
        {"value 1 reports 1", {1, 4, 5, 4, 3}, 0, 1},
        {"below 1 at position 2 takes its default", {3, 4, 0, 4, 3}, 2, 5},
        {"missing at position 4 takes its default", {3}, 4, 3},
        {"below 1 from position 5 on counts as 1", {3, 4, 5, 4, 3, -2}, 5, 1},
        {"missing from position 5 on counts as 1", {}, 6, 1},
    };
    for (const Case& c : cases) {
        Cells(7, c.multipliers);
        pointer->Restart();
        // Cells are 100 units apart, so ten frames per cell land exactly on the target: cell 5 is
        // reached after 50 frames, at x = 500.
        Frames(c.cell * 10);
        pointer->HandleStopClicked();
        EXPECT_EQ(pointer->SelectedIndex(), c.cell) << c.what;
        EXPECT_EQ(pointer->CurrentMultiplier(), c.expected) << c.what;
    }
}

TEST_F(MultiplierPointerTest, EmptyCellEntriesDropOutButKeepTheirNeighboursMultipliers) {
    Cells(3, {2, 3, 6});
    pointer->_cells[1] = nullptr; // [A, empty, C]
    pointer->Restart();
    Frames(20); // from A (x 0) to C (x 200)
    ASSERT_FLOAT_EQ(X(), 200.0f);
    pointer->HandleStopClicked();
    // The index counts the remaining cells, so C is 1, yet its multiplier still comes from
    // original slot 2: 6, not 3.
    EXPECT_EQ(pointer->SelectedIndex(), 1);
    EXPECT_EQ(pointer->CurrentMultiplier(), 6);
}

TEST_F(MultiplierPointerTest, DisablingStopsTheSweepUntilTheNextRestart) {
    Cells(3);
    pointer->Restart();
    Frames(3);
    pointer->SetEnabled(false);
    pointer->SetEnabled(true);
    // Enabling again does not resume the sweep: x stays at the 30 reached in the first three
    // frames instead of going on to 60.
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 30.0f);
    EXPECT_FALSE(pointer->IsMoving());
    // Speeds are held to a small positive minimum, so a negative one cannot reverse or halt the
    // sweep.
    pointer->SetMovementSpeed(-5.0f);
    EXPECT_FLOAT_EQ(pointer->_unitsPerSecond, 0.01f);
}

} // namespace
