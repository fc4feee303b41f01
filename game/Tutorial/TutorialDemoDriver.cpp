#include "game/Tutorial/TutorialDemoDriver.h"

#include "game/Tutorial/TutorialHandler.h"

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
    if (!_tutorial)
        co_return;
    _tutorial->UpdateWalletBalance(0);
    co_await engine::WaitForSeconds(_delayBetweenSteps);
    if (!_tutorial)
        co_return;
    _tutorial->NotifyObjectiveCompleted(TutorialObjectiveType::ReachRagdollTrigger);
    _tutorial->UpdateWalletBalance(200);
    co_await engine::WaitForSeconds(_delayBetweenSteps);
    if (!_tutorial)
        co_return;
    _tutorial->NotifyObjectiveCompleted(TutorialObjectiveType::PurchaseBoneUpgrade);
    _tutorial->UpdateWalletBalance(2000);
    co_await engine::WaitForSeconds(_delayBetweenSteps);
    if (!_tutorial)
        co_return;
    _tutorial->NotifyObjectiveCompleted(TutorialObjectiveType::PurchaseNextRagdoll);
    _tutorial->UpdateWalletBalance(25000);
    co_await engine::WaitForSeconds(_delayBetweenSteps);
    if (!_tutorial)
        co_return;
    _tutorial->NotifyObjectiveCompleted(TutorialObjectiveType::PurchaseMaterialSpin);
}

} // namespace Tumblewick::Tutorial
