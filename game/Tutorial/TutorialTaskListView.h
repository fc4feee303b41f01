#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Tutorial/TutorialEnums.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}
namespace Tumblewick::Tutorial {
class TutorialTaskEntryView;
}

// Shows the tutorial's current task, one entry at a time, and holds a completed task on screen for a moment
// before the handler moves on. A hold started while the list is hidden (steps complete during runs, when
// the lobby's HUD is off) waits and plays once the list is shown again, so the hand-over always comes; a
// destroyed list hands over at once.
class TutorialTaskListView : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    [[nodiscard]] bool IsTransitionInProgress() const { return static_cast<bool>(_onReadyForNext); }
    [[nodiscard]] bool HasVisibleEntry() const;
    void HideInstant();
    void DisplayStep(const std::string& title, Tumblewick::Tutorial::TutorialStepState state);
    void ApplyState(Tumblewick::Tutorial::TutorialStepState state);
    void UpdateContent(const std::string& title);
    void PlayCompletionTransition(std::function<void()> onReadyForNext);

    [[nodiscard]] Tumblewick::Tutorial::TutorialTaskEntryView* ActiveEntry() const { return _activeEntry.Get(); }

    static void RegisterFields(engine::FieldRegistry<TutorialTaskListView>& r);

    engine::Ref<Tumblewick::Tutorial::TutorialTaskEntryView> _entryView;
    engine::Ref<engine::Transform> _container;
    float _completedHoldDelay = 1.0f;

private:
    Tumblewick::Tutorial::TutorialTaskEntryView* EnsureEntry();
    void StopHold();
    void StartHoldIfShown();
    engine::Routine CompletionRoutine(float delay);

    engine::Ref<Tumblewick::Tutorial::TutorialTaskEntryView> _activeEntry;
    engine::RoutineHandle _completionRoutine;
    std::function<void()> _onReadyForNext;
};
