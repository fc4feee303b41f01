#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/ScoreHandle/BoneAmounts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace Tumblewick {

class MultiplierPointerController;

// The end-of-run screen, opened by the run flow with the game paused: the run's total and money per bone
// kind, the multiplier pointer, and a confirm control that asks for a rewarded advertisement to multiply
// the total, or a close control that takes it as it is. Each Show ends in one call of its callback with the
// payout. Runs on real time.
class ResultsPanel : public engine::Component {
public:
    static constexpr const char* TotalResultFormat = "RESULT: {0}";
    static constexpr const char* PartResultFormat = "x{0}";
    static constexpr const char* RewardPlacement = "result_multiplier";

    // Opens the screen for a committed run; onConfirm gets the payout (the plain total, or the multiplied
    // one after a successful advertisement).
    void Show(int32_t total, std::function<void(int32_t)> onConfirm);
    // Fills the four per-bone labels; null (or a missing kind) reads as 0.
    void SetPartResults(const BoneAmounts* results);
    void Hide();

    // "1 234 567", "-1 500", "0".
    [[nodiscard]] static std::string FormatTotalValue(int32_t amount);

    // The controls' click handlers; public for scene bindings and tests.
    void OnConfirmClicked();
    void OnCloseClicked();

    [[nodiscard]] bool AwaitingAd() const { return _awaitingAd; }
    [[nodiscard]] int32_t BaseTotal() const { return _baseTotal; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<ResultsPanel>& r);

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _totalText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _confirmButtonRoot;
    engine::Ref<engine::RectTransform> _totalTextPanel;
    engine::Ref<MultiplierPointerController> _pointerController;
    engine::Ref<engine::Text> _skullResultText;
    engine::Ref<engine::Text> _ribCageResultText;
    engine::Ref<engine::Text> _armResultText;
    engine::Ref<engine::Text> _legResultText;
    float _bounceScale = 1.1f;
    float _bounceDuration = 0.35f;
    float _confirmDelay = 3.0f;
    float _pointerSpeed = 600.0f;

private:
    void ResetPointer();
    void SetConfirmInteractable(bool value);
    void OnMultiplierLocked(int32_t multiplier);
    void OnRewardClosed(uint64_t request, bool success);
    void HideStopControl();
    void StopConfirmation();
    void RestoreTotalScale();
    void WriteTotal();
    void MarkFirstFinish();
    [[nodiscard]] engine::GameObject& RootObject() const;
    engine::Routine DelayedConfirmRoutine(int32_t payout);

    std::function<void(int32_t)> _onConfirm;
    int32_t _baseTotal = 0;
    bool _awaitingAd = false;
    int32_t _pendingMultiplier = 1;
    engine::Vector3 _initialTotalScale = engine::Vector3::One();
    engine::RoutineHandle _bounceRoutine;
    // The advertisement request being awaited; results of earlier requests are ignored.
    uint64_t _adRequest = 0;
};

} // namespace Tumblewick
