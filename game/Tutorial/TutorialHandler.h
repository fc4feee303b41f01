/*
 * Keeps the tutorial's run-time state beside the definition, which it only reads. The definition's
 * records become one list of RuntimeStep objects, and the id map and the tracked and displayed
 * pointers refer into it, so the list must not grow once it is built. Two shared save records
 * supply the progress and the change events. Other code can report an objective, a balance or a
 * step to track, and reads the state through const accessors.
 */
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/Tutorial/TutorialDefinition.h"
#include "game/Tutorial/TutorialEnums.h"
#include "game/Tutorial/TutorialStepTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class PathLineDrawer;
class TutorialTaskListView;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Tumblewick {
class MaterialRouletteConfig;
class PlayerProgressData;
class TutorialData;
} // namespace Tumblewick

namespace Tumblewick::Tutorial {

class TutorialTargetRegistry;

// The tutorial's state machine: activates the designer's steps by order, dependencies and wallet, completes
// them from the saved records, keeps each completion as a flag of the tutorial record, shows the current
// task and draws the path to its target, and reports activations and the completion to analytics.
class TutorialHandler : public engine::Component {
public:
    // These repeat the step table's constants as members. The Tutorial:: qualifier is needed,
    // since the bare name would mean the member being declared.
    static constexpr std::string_view ReachRagdollTriggerStepId = Tutorial::ReachRagdollTriggerStepId;
    static constexpr std::string_view BuyBoneUpgradeStepId = Tutorial::BuyBoneUpgradeStepId;
    static constexpr std::string_view RagdollSavingsStepId = Tutorial::RagdollSavingsStepId;
    static constexpr std::string_view BuyNextRagdollStepId = Tutorial::BuyNextRagdollStepId;
    static constexpr std::string_view MaterialSavingsStepId = Tutorial::MaterialSavingsStepId;
    static constexpr std::string_view BuyMaterialSpinStepId = Tutorial::BuyMaterialSpinStepId;
    // Reaching exactly this balance is enough: 1499 leaves the savings step Active, 1500 completes
    // it.
    static constexpr int32_t RagdollSavingsTargetBalance = 1500;

    // Joins one definition record with its progress. The record is not owned, so the definition's
    // step list must stay in place as long as the step exists.
    class RuntimeStep {
    public:
        explicit RuntimeStep(const TutorialStepDefinition& definition) : Definition(&definition) {}
        [[nodiscard]] const std::string& GetDisplayTitle() const;
        void SetState(TutorialStepState state) { State = state; }

        const TutorialStepDefinition* Definition;
        // Set while RefreshMaterialSavingsTask has a price to show; otherwise the definition's
        // title is used.
        std::optional<std::string> OverrideDisplayName;
        TutorialStepState State = TutorialStepState::Inactive;
    };

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void UpdateWalletBalance(int32_t amount);
    void NotifyObjectiveCompleted(TutorialObjectiveType objectiveType);
    void ForceTrackStep(const std::string& stepId);

    [[nodiscard]] const RuntimeStep* FindStep(std::string_view id) const;
    [[nodiscard]] const std::vector<RuntimeStep>& Steps() const { return _orderedSteps; }
    // Null when nothing is tracked. Pointers and references handed out by these accessors end when
    // Awake rebuilds the list.
    [[nodiscard]] const RuntimeStep* TrackedStep() const { return _trackedStep; }
    [[nodiscard]] const RuntimeStep* DisplayedStep() const { return _displayedStep; }
    [[nodiscard]] bool CompletionDelayActive() const { return _completionDelayActive; }

    [[nodiscard]] const engine::MethodTable* Methods() const override;
    static void RegisterFields(engine::FieldRegistry<TutorialHandler>& r);

    engine::AssetRef<TutorialDefinition> _definition;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<TutorialTargetRegistry> _targetRegistry;
    engine::Ref<PathLineDrawer> _pathLineDrawer;
    engine::Ref<TutorialTaskListView> _taskListView;
    // May be left empty; the object of _taskListView is then shown and hidden instead.
    engine::Ref<engine::GameObject> _tutorialPanel;
    // Without it the spin's price counts as 0, and no balance completes the material savings step.
    engine::AssetRef<MaterialRouletteConfig> _materialRouletteConfig;

private:
    void BuildRuntimeSteps();
    [[nodiscard]] RuntimeStep* Find(std::string_view id);
    [[nodiscard]] RuntimeStep* FirstWithObjective(TutorialObjectiveType type);

    void SubscribeToTutorialData();
    void SubscribeToPlayerProgressData();
    void Unsubscribe();
    void OnTutorialDataChanged();
    void OnPlayerDataChanged();
    void OnPlayerLevelChanged();
    void OnWalletChanged(int32_t wallet);

    void TryActivateSteps();
    [[nodiscard]] bool DependenciesSatisfied(const RuntimeStep& step) const;
    void ActivateStep(RuntimeStep& step);
    void ReportStepActivation(const RuntimeStep& step) const;
    void CompleteStep(RuntimeStep& step);
    void MarkTutorialDataStepCompleted(const RuntimeStep& step);
    void HandleDisplayedStepHidden(size_t stepIndex);
    void SyncStepsWithData();
    [[nodiscard]] bool AllStepsCompleted() const;

    void EvaluateFirstTutorialStepCompletion();
    void EvaluateBoneUpgradeCompletion();
    void EvaluateRagdollSavingsCompletion();
    void EvaluateNextRagdollCompletion();
    void EvaluateMaterialSavingsCompletion();
    void EvaluateMaterialSpinCompletion();
    [[nodiscard]] bool HasUnlockedAdditionalMaterial() const;
    [[nodiscard]] int32_t TryGetMaterialSpinCost() const;
    void RefreshMaterialSavingsTask();
    void RevalidateMaterialSavingsStep();

    void TryFinalizeTutorial();
    void ReportTutorialCompletion();

    [[nodiscard]] RuntimeStep* DetermineStepToDisplay();
    void RefreshDisplayedStep();
    void UpdateDisplayedStepState(const RuntimeStep& step);
    void UpdateDisplayedStepContent(const RuntimeStep& step);
    void InitializeView();
    void SetTrackedStep(RuntimeStep* step);
    void UntrackAndClear(const RuntimeStep& step);
    void UpdatePathDrawing();
    void UpdateTutorialPanelVisibility();

    // Values are indexes into _orderedSteps, in which skipped blank and duplicate records take no
    // place.
    std::unordered_map<std::string, size_t> _stepsById;
    std::vector<RuntimeStep> _orderedSteps;
    // Null or a step of _orderedSteps; while Active it is displayed ahead of earlier Active steps.
    RuntimeStep* _trackedStep = nullptr;
    // Stays on the finished step during its completion transition.
    RuntimeStep* _displayedStep = nullptr;
    // True from the start of a completion transition until its callback; it holds back refreshes
    // and the hiding of the panel.
    bool _completionDelayActive = false;
    int32_t _currentWalletBalance = 0;
    // Both records are null before subscribing and after OnDisable. Holding them lets the handlers
    // be removed from the same object they were added to, even if SaveManager has moved to
    // another.
    std::shared_ptr<TutorialData> _tutorialData;
    std::shared_ptr<PlayerProgressData> _playerProgressData;
    bool _tutorialCompletionReported = false;
};

} // namespace Tumblewick::Tutorial
