/*
 * Plays a fixed script against the tutorial handler as a coroutine that starts on enable and stops
 * on disable. A table line can report a completed objective, set the wallet balance, or both, and
 * enabling again starts from the first line.
 */
#include "game/Tutorial/TutorialDemoDriver.h"

#include "game/Tutorial/TutorialHandler.h"

#include <cstdint>
#include <iterator>

namespace Tumblewick::Tutorial {

void TutorialDemoDriver::Awake() {
    if (!_tutorial)
        _tutorial = GetComponent<TutorialHandler>();
}

void TutorialDemoDriver::OnEnable() {
    _routine = StartCoroutine(RunDemo());
}

void TutorialDemoDriver::OnDisable() {
    if (_routine)
        StopCoroutine(_routine);
    _routine = {};
}

engine::Routine TutorialDemoDriver::RunDemo() {
    struct Line {
        TutorialObjectiveType completed; // None: nothing completed on this line
        int32_t wallet;                  // negative: the wallet is left alone
    };
    using O = TutorialObjectiveType;
    static constexpr Line Lines[] = {{O::None, 0},
                                     {O::ReachRagdollTrigger, 200},
                                     {O::PurchaseBoneUpgrade, 2000},
                                     {O::PurchaseNextRagdoll, 25000},
                                     {O::PurchaseMaterialSpin, -1}};
    for (size_t i = 0; i < std::size(Lines); ++i) {
        // The first line runs without a wait, so five lines at 2.5 seconds take 10 seconds in all.
        if (i > 0)
            co_await engine::WaitForSeconds(_delayBetweenSteps);
        // Looked up again after the wait, since the handler may have been destroyed meanwhile; the
        // demo then ends.
        TutorialHandler* tutorial = _tutorial.Get();
        if (!tutorial)
            co_return;
        if (Lines[i].completed != O::None)
            tutorial->NotifyObjectiveCompleted(Lines[i].completed);
        if (Lines[i].wallet >= 0)
            tutorial->UpdateWalletBalance(Lines[i].wallet);
    }
}

} // namespace Tumblewick::Tutorial
