/*
 * Drives the tutorial from change events: the record callbacks run the matching Evaluate methods,
 * and a rule that is met ends in CompleteStep, which saves the flag, activates what is now
 * unlocked and checks for the end. CompleteStep and TryActivateSteps can call each other, so a
 * step's state is changed before anything else and nested passes skip it. Awake builds the steps,
 * and OnEnable and Start tie them to the saved records. The list shows one task at a time and
 * holds its refreshes back while a completion transition runs. Update only redraws the path line.
 */
#include "game/Tutorial/TutorialHandler.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "game/Analytics/EventSender.h"
#include "game/Save/SaveManager.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialTargetRegistry.h"
#include "game/Tutorial/TutorialTaskListView.h"
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"

#include <algorithm>

namespace Tumblewick::Tutorial {

// A blank override counts as none. The reference points into the step or its definition, so it
// holds only until the override changes.
const std::string& TutorialHandler::RuntimeStep::GetDisplayTitle() const {
    if (OverrideDisplayName && !IsBlank(*OverrideDisplayName))
        return *OverrideDisplayName;
    return Definition->DisplayName;
}

void TutorialHandler::RegisterFields(engine::FieldRegistry<TutorialHandler>& r) {
    using T = TutorialHandler;
    r.Field("_definition", &T::_definition)
        .Field("_playerTransform", &T::_playerTransform)
        .Field("_targetRegistry", &T::_targetRegistry)
        .Field("_pathLineDrawer", &T::_pathLineDrawer)
        .Field("_taskListView", &T::_taskListView)
        .Field("_tutorialPanel", &T::_tutorialPanel)
        .Field("_materialRouletteConfig", &T::_materialRouletteConfig);
}

const engine::MethodTable* TutorialHandler::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable::Of<TutorialHandler>(Component::Methods()).Add("ForceTrackStep", &TutorialHandler::ForceTrackStep);
    return &table;
}

// ---- lifecycle

void TutorialHandler::Awake() {
    BuildRuntimeSteps();
}

// The tracked and displayed pointers are dropped along with the list they point into. Without a
// definition the list stays empty.
void TutorialHandler::BuildRuntimeSteps() {
    _stepsById.clear();
    _orderedSteps.clear();
    _trackedStep = nullptr;
    _displayedStep = nullptr;
    const TutorialDefinition* definition = _definition.Get();
    if (!definition)
        return;
    // Reserved up front: the handler keeps pointers into the list.
    _orderedSteps.reserve(definition->Steps().size());
    for (const TutorialStepDefinition& record : definition->Steps()) {
        if (IsBlank(record.Id))
            continue;
        // The first record with an id wins; a second one would share its saved flag and could not
        // be found through the map.
        if (_stepsById.contains(record.Id)) {
            engine::LogWarning("Duplicate tutorial step id detected: " + record.Id);
            continue;
        }
        _stepsById.emplace(record.Id, _orderedSteps.size());
        _orderedSteps.emplace_back(record);
    }
}

// The subscriptions come first because the evaluation and the sync need _tutorialData. They take
// effect again after a disable, since Unsubscribe let both records go.
void TutorialHandler::OnEnable() {
    const SaveManager* save = SaveManager::Instance();
    const bool complete = save && save->TutorialData && save->TutorialData->TutorialComplite();
    engine::Log(engine::Format("TutorialComplite: {0}", complete));
    SubscribeToTutorialData();
    SubscribeToPlayerProgressData();
    EvaluateFirstTutorialStepCompletion();
    SyncStepsWithData();
    UpdateTutorialPanelVisibility();
}

// Repeats the subscriptions for records that SaveManager did not have yet in OnEnable; for records
// already held they do nothing. The view is reset before steps are activated, or its HideInstant
// would wipe the task they show.
void TutorialHandler::Start() {
    SubscribeToTutorialData();
    SubscribeToPlayerProgressData();
    InitializeView();
    TryActivateSteps();
    EvaluateFirstTutorialStepCompletion();
    UpdateTutorialPanelVisibility();
}

void TutorialHandler::Update() {
    UpdatePathDrawing();
}

void TutorialHandler::OnDisable() {
    Unsubscribe();
}

// ---- records

void TutorialHandler::SubscribeToTutorialData() {
    SaveManager* save = SaveManager::Instance();
    // A record already held is left alone, so repeated calls do not add the handler twice.
    if (!save || !save->TutorialData || save->TutorialData == _tutorialData)
        return;
    if (_tutorialData)
        _tutorialData->DataChanged.Remove(this, &TutorialHandler::OnTutorialDataChanged);
    _tutorialData = save->TutorialData;
    _tutorialData->DataChanged.Add(this, &TutorialHandler::OnTutorialDataChanged);
    // Takes over the saved state, so a tutorial finished in an earlier run is not reported again.
    _tutorialCompletionReported = _tutorialData->TutorialComplite();
    // Must precede the sync, which would otherwise complete the savings step from a flag about to
    // be withdrawn. It does nothing until the player record is held as well.
    RevalidateMaterialSavingsStep();
    SyncStepsWithData();
    UpdateTutorialPanelVisibility();
}

void TutorialHandler::SubscribeToPlayerProgressData() {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->PlayerData || save->PlayerData == _playerProgressData)
        return;
    if (_playerProgressData) {
        _playerProgressData->DataChanged.Remove(this, &TutorialHandler::OnPlayerDataChanged);
        _playerProgressData->WalletChanged.Remove(this, &TutorialHandler::OnWalletChanged);
        _playerProgressData->PlayerLevelChanged.Remove(this, &TutorialHandler::OnPlayerLevelChanged);
    }
    _playerProgressData = save->PlayerData;
    _playerProgressData->DataChanged.Add(this, &TutorialHandler::OnPlayerDataChanged);
    _playerProgressData->WalletChanged.Add(this, &TutorialHandler::OnWalletChanged);
    _playerProgressData->PlayerLevelChanged.Add(this, &TutorialHandler::OnPlayerLevelChanged);
    // Seeds the balance at once instead of waiting for the next WalletChanged. The rules after it
    // catch progress the save already holds, such as a bone upgraded earlier.
    UpdateWalletBalance(_playerProgressData->Wallet());
    EvaluateBoneUpgradeCompletion();
    EvaluateNextRagdollCompletion();
    RefreshMaterialSavingsTask();
    RevalidateMaterialSavingsStep();
    EvaluateMaterialSpinCompletion();
}

// Resetting both pointers matters: the same-record check in the Subscribe methods would otherwise
// skip adding the handlers again on the next OnEnable.
void TutorialHandler::Unsubscribe() {
    if (_tutorialData)
        _tutorialData->DataChanged.Remove(this, &TutorialHandler::OnTutorialDataChanged);
    if (_playerProgressData) {
        _playerProgressData->DataChanged.Remove(this, &TutorialHandler::OnPlayerDataChanged);
        _playerProgressData->WalletChanged.Remove(this, &TutorialHandler::OnWalletChanged);
        _playerProgressData->PlayerLevelChanged.Remove(this, &TutorialHandler::OnPlayerLevelChanged);
    }
    _tutorialData.reset();
    _playerProgressData.reset();
}

// The sync comes first so that step states match the flags before the rules read them. The
// reported mark then follows the record: if completion is withdrawn there, a later finish can be
// reported again.
void TutorialHandler::OnTutorialDataChanged() {
    SyncStepsWithData();
    EvaluateFirstTutorialStepCompletion();
    EvaluateBoneUpgradeCompletion();
    UpdateTutorialPanelVisibility();
    if (_tutorialData)
        _tutorialCompletionReported = _tutorialData->TutorialComplite();
}

void TutorialHandler::OnPlayerDataChanged() {
    EvaluateBoneUpgradeCompletion();
    EvaluateMaterialSpinCompletion();
}

// The spin's price depends on the player level, so the savings title is rebuilt and the balance
// compared with the new price.
void TutorialHandler::OnPlayerLevelChanged() {
    EvaluateNextRagdollCompletion();
    RefreshMaterialSavingsTask();
    EvaluateMaterialSavingsCompletion();
    EvaluateMaterialSpinCompletion();
}

void TutorialHandler::OnWalletChanged(int32_t wallet) {
    UpdateWalletBalance(wallet);
}

// ---- public operations

void TutorialHandler::UpdateWalletBalance(int32_t amount) {
    _currentWalletBalance = amount;
    TryActivateSteps();
    EvaluateRagdollSavingsCompletion();
    EvaluateMaterialSavingsCompletion();
    EvaluateMaterialSpinCompletion();
}

// The return is needed because CompleteStep may activate a later step with the same objective,
// which the loop would then complete from the same event.
void TutorialHandler::NotifyObjectiveCompleted(TutorialObjectiveType objectiveType) {
    for (RuntimeStep& step : _orderedSteps)
        if (step.State == TutorialStepState::Active && step.Definition->ObjectiveType == objectiveType) {
            CompleteStep(step);
            return;
        }
}

void TutorialHandler::ForceTrackStep(const std::string& stepId) {
    if (RuntimeStep* step = Find(stepId); step && step->State == TutorialStepState::Active)
        SetTrackedStep(step);
}

const TutorialHandler::RuntimeStep* TutorialHandler::FindStep(std::string_view id) const {
    auto it = _stepsById.find(std::string(id));
    return it == _stepsById.end() ? nullptr : &_orderedSteps[it->second];
}

TutorialHandler::RuntimeStep* TutorialHandler::Find(std::string_view id) {
    return const_cast<RuntimeStep*>(FindStep(id));
}

// Ignores the state, so callers check for themselves whether the step is already Completed.
TutorialHandler::RuntimeStep* TutorialHandler::FirstWithObjective(TutorialObjectiveType type) {
    for (RuntimeStep& step : _orderedSteps)
        if (step.Definition->ObjectiveType == type)
            return &step;
    return nullptr;
}

// ---- activation and completion

void TutorialHandler::TryActivateSteps() {
    if (_tutorialData && _tutorialData->TutorialComplite()) {
        UpdateTutorialPanelVisibility();
        return;
    }
    // ActivateStep can complete a step and so re-enter this method; the Inactive test makes the
    // outer pass skip whatever the nested one has activated.
    for (size_t i = 0; i < _orderedSteps.size(); ++i) {
        RuntimeStep& step = _orderedSteps[i];
        if (step.State != TutorialStepState::Inactive)
            continue;
        // The second task never shows before the first one was done.
        if (i == 1 && !(_tutorialData && _tutorialData->FirstTutorialStep()))
            continue;
        // With a minimum of 500 a step stays Inactive at 499 and activates at 500, once its
        // dependencies are Completed.
        if (!DependenciesSatisfied(step) || _currentWalletBalance < step.Definition->MinimumWalletBalance)
            continue;
        ActivateStep(step);
    }
    // A step just activated may already have its savings goal met, so both goals are checked now
    // and not at the next wallet change.
    EvaluateRagdollSavingsCompletion();
    EvaluateMaterialSavingsCompletion();
    RefreshDisplayedStep();
}

// No dependencies means satisfied and blank ids are ignored, but an id that matches no step in the
// list blocks the step.
bool TutorialHandler::DependenciesSatisfied(const RuntimeStep& step) const {
    for (const std::string& id : step.Definition->Dependencies) {
        if (IsBlank(id))
            continue;
        const RuntimeStep* dependency = FindStep(id);
        if (!dependency || dependency->State != TutorialStepState::Completed)
            return false;
    }
    return true;
}

// The state is set before the calls that can come back into TryActivateSteps. A step tracked on
// activation replaces the one tracked before, and a material unlocked earlier completes the spin
// step straight away.
void TutorialHandler::ActivateStep(RuntimeStep& step) {
    step.SetState(TutorialStepState::Active);
    UpdateDisplayedStepState(step);
    ReportStepActivation(step);
    if (step.Definition->TrackOnActivation)
        SetTrackedStep(&step);
    if (step.Definition->Id == MaterialSavingsStepId)
        RefreshMaterialSavingsTask();
    if (step.Definition->Id == BuyMaterialSpinStepId ||
        step.Definition->ObjectiveType == TutorialObjectiveType::PurchaseMaterialSpin)
        EvaluateMaterialSpinCompletion();
}

void TutorialHandler::ReportStepActivation(const RuntimeStep& step) const {
    engine::Log("ReportStepActivation");
    EventSender* sender = EventSender::Instance();
    if (!sender || IsBlank(step.Definition->Id))
        return;
    // The event carries the id with its JSON quotes, the log without them. The quoted text has at
    // least two characters, so the length below cannot underflow.
    const std::string quoted = QuoteJsonString(step.Definition->Id);
    engine::Log("Send: " + quoted.substr(1, quoted.size() - 2));
    sender->ReportTutorialSteps(quoted);
}

// Order matters. The state changes first so that nested rule checks see the step as Completed. The
// transition starts before activation so that the next task waits for it. The flag is saved before
// TryActivateSteps, which asks for the first step's flag before it activates the second step.
void TutorialHandler::CompleteStep(RuntimeStep& step) {
    step.SetState(TutorialStepState::Completed);
    UpdateDisplayedStepState(step);
    TutorialTaskListView* view = _taskListView.Get();
    if (view && !_completionDelayActive &&
        (_displayedStep == &step || (!_displayedStep && view->HasVisibleEntry()))) {
        _displayedStep = &step;
        _completionDelayActive = true;
        // The callback gets an index and not a pointer, because it may run after the list was
        // rebuilt; the handler is checked too, as it may be gone by then.
        const size_t index = static_cast<size_t>(&step - _orderedSteps.data());
        view->PlayCompletionTransition([self = engine::Ref<TutorialHandler>(this), index] {
            if (TutorialHandler* handler = self.Get())
                handler->HandleDisplayedStepHidden(index);
        });
    }
    if (_trackedStep == &step)
        UntrackAndClear(step);
    MarkTutorialDataStepCompleted(step);
    TryActivateSteps();
    TryFinalizeTutorial();
    RefreshDisplayedStep();
}

void TutorialHandler::MarkTutorialDataStepCompleted(const RuntimeStep& step) {
    if (_tutorialData && !IsBlank(step.Definition->Id))
        SetStepFlag(*_tutorialData, step.Definition->Id);
}

// Ends the hold that CompleteStep began. It is lifted before the refresh, which would otherwise
// return early. The panel is checked again because hiding it is postponed during a transition.
void TutorialHandler::HandleDisplayedStepHidden(size_t stepIndex) {
    if (stepIndex < _orderedSteps.size() && _displayedStep == &_orderedSteps[stepIndex])
        _displayedStep = nullptr;
    _completionDelayActive = false;
    RefreshDisplayedStep();
    UpdateTutorialPanelVisibility();
}

// Brings states in line with the saved flags in both directions, without the transition
// CompleteStep plays. A cleared flag turns a Completed step Inactive, and TryActivateSteps may
// then activate it again.
void TutorialHandler::SyncStepsWithData() {
    if (!_tutorialData)
        return;
    bool changed = false;
    for (RuntimeStep& step : _orderedSteps) {
        const bool done = IsStepFlagSet(*_tutorialData, step.Definition->Id);
        if (done && step.State != TutorialStepState::Completed) {
            if (_trackedStep == &step)
                UntrackAndClear(step);
            step.SetState(TutorialStepState::Completed);
            UpdateDisplayedStepState(step);
            changed = true;
        } else if (!done && step.State == TutorialStepState::Completed) {
            step.SetState(TutorialStepState::Inactive);
            UpdateDisplayedStepState(step);
            changed = true;
        }
    }
    if (changed)
        TryActivateSteps();
    if (AllStepsCompleted())
        TryFinalizeTutorial();
    RefreshDisplayedStep();
}

// An empty list counts as unfinished; std::all_of alone would return true for it and end a
// tutorial without steps.
bool TutorialHandler::AllStepsCompleted() const {
    if (_orderedSteps.empty())
        return false;
    return std::all_of(_orderedSteps.begin(), _orderedSteps.end(),
                       [](const RuntimeStep& s) { return s.State == TutorialStepState::Completed; });
}

// ---- the rules

void TutorialHandler::EvaluateFirstTutorialStepCompletion() {
    // The first list position counts here, not the step's id, and the step need not be Active.
    if (_tutorialData && _tutorialData->FirstTutorialStep() && !_orderedSteps.empty() &&
        _orderedSteps.front().State != TutorialStepState::Completed)
        CompleteStep(_orderedSteps.front());
}

// An early upgrade does not count until the first step's flag is set. One level above 0 is enough,
// for example Arm at 1 and the other three at 0.
void TutorialHandler::EvaluateBoneUpgradeCompletion() {
    if (!_tutorialData || !_tutorialData->FirstTutorialStep() || !_playerProgressData)
        return;
    const PlayerProgressData& p = *_playerProgressData;
    if (p.Skull() <= 0 && p.RibCage() <= 0 && p.Arm() <= 0 && p.Leg() <= 0)
        return;
    if (RuntimeStep* step = FirstWithObjective(TutorialObjectiveType::PurchaseBoneUpgrade);
        step && step->State != TutorialStepState::Completed)
        CompleteStep(*step);
}

void TutorialHandler::EvaluateRagdollSavingsCompletion() {
    if (RuntimeStep* step = Find(RagdollSavingsStepId);
        step && step->State == TutorialStepState::Active && _currentWalletBalance >= RagdollSavingsTargetBalance)
        CompleteStep(*step);
}

// A level other than 0 is taken as proof of the purchase, even if the step was never Active.
void TutorialHandler::EvaluateNextRagdollCompletion() {
    if (RuntimeStep* step = Find(BuyNextRagdollStepId); step && _playerProgressData &&
                                                          _playerProgressData->PlayerLevel() != 0 &&
                                                          step->State != TutorialStepState::Completed)
        CompleteStep(*step);
}

void TutorialHandler::EvaluateMaterialSavingsCompletion() {
    RuntimeStep* step = Find(MaterialSavingsStepId);
    if (!step || step->State != TutorialStepState::Active)
        return;
    // A cost of 0 means that no price is available; without the check below any balance from 0 up
    // would meet it.
    const int32_t cost = TryGetMaterialSpinCost();
    if (cost > 0 && _currentWalletBalance >= cost)
        CompleteStep(*step);
}

void TutorialHandler::EvaluateMaterialSpinCompletion() {
    RuntimeStep* step = Find(BuyMaterialSpinStepId);
    if (!step)
        step = FirstWithObjective(TutorialObjectiveType::PurchaseMaterialSpin);
    if (step && step->State != TutorialStepState::Completed && HasUnlockedAdditionalMaterial())
        CompleteStep(*step);
}

// Slot 0 of each list is not counted: true, false gives false, while true, false, true succeeds at
// index 2.
bool TutorialHandler::HasUnlockedAdditionalMaterial() const {
    if (!_playerProgressData || !_playerProgressData->OwnedMaterialsByRagdoll())
        return false;
    for (const auto& [ragdoll, owned] : *_playerProgressData->OwnedMaterialsByRagdoll()) {
        if (!owned)
            continue;
        for (size_t i = 1; i < owned->size(); ++i)
            if ((*owned)[i])
                return true;
    }
    return false;
}

// A negative level is looked up as 0 and a negative price becomes 0.
int32_t TutorialHandler::TryGetMaterialSpinCost() const {
    const MaterialRouletteConfig* config = _materialRouletteConfig.Get();
    if (!_playerProgressData || !config)
        return 0;
    return std::max(0, config->GetSpinCost(std::max(0, _playerProgressData->PlayerLevel())));
}

// A price of 250 gives the title Earn $250 for a material; without a price the definition's own
// title comes back.
void TutorialHandler::RefreshMaterialSavingsTask() {
    RuntimeStep* step = Find(MaterialSavingsStepId);
    if (!step)
        return;
    const int32_t cost = TryGetMaterialSpinCost();
    if (cost > 0)
        step->OverrideDisplayName = "Earn $" + std::to_string(cost) + " for a material";
    else
        step->OverrideDisplayName.reset();
    UpdateDisplayedStepContent(*step);
}

// Acts only while the savings are done and the spin is not. With a price of 300 and a wallet of
// 200 the fifth flag is cleared, and the next sync makes the step Inactive again.
void TutorialHandler::RevalidateMaterialSavingsStep() {
    if (!_tutorialData || !_playerProgressData)
        return;
    if (!_tutorialData->FifthTutorialStep() || _tutorialData->SixthTutorialStep())
        return;
    const int32_t cost = TryGetMaterialSpinCost();
    // A launch below the spin's price asks for the savings again.
    if (cost > 0 && _playerProgressData->Wallet() < cost)
        _tutorialData->SetFifthTutorialStep(false);
}

// ---- finishing

void TutorialHandler::TryFinalizeTutorial() {
    if (!AllStepsCompleted())
        return;
    if (!_tutorialData || _tutorialData->TutorialComplite()) {
        ReportTutorialCompletion();
        UpdateTutorialPanelVisibility();
        return;
    }
    _tutorialData->SetTutorialComplite(true);
    ReportTutorialCompletion();
}

// The mark is set before sending, so that nested calls through TryFinalizeTutorial do not send the
// event twice.
void TutorialHandler::ReportTutorialCompletion() {
    if (_tutorialCompletionReported)
        return;
    _tutorialCompletionReported = true;
    if (EventSender* sender = EventSender::Instance())
        sender->ReportTutorialComplete();
}

// ---- the task list

TutorialHandler::RuntimeStep* TutorialHandler::DetermineStepToDisplay() {
    if (_trackedStep && _trackedStep->State == TutorialStepState::Active)
        return _trackedStep;
    for (RuntimeStep& step : _orderedSteps)
        if (step.State == TutorialStepState::Active)
            return &step;
    return nullptr;
}

// HandleDisplayedStepHidden calls this again once a transition is over. A new step is displayed
// afresh, the same one is updated in place. With no Active step the list is hidden only when all
// are Completed; otherwise the last entry stays, for instance while the next step waits for money.
void TutorialHandler::RefreshDisplayedStep() {
    TutorialTaskListView* view = _taskListView.Get();
    if (!view || _completionDelayActive)
        return;
    RuntimeStep* next = DetermineStepToDisplay();
    if (next && next != _displayedStep) {
        view->DisplayStep(next->GetDisplayTitle(), next->State);
        _displayedStep = next;
    } else if (next) {
        view->ApplyState(next->State);
        view->UpdateContent(next->GetDisplayTitle());
    } else if (AllStepsCompleted()) {
        _displayedStep = nullptr;
        view->HideInstant();
    }
}

void TutorialHandler::UpdateDisplayedStepState(const RuntimeStep& step) {
    TutorialTaskListView* view = _taskListView.Get();
    if (view && (_displayedStep == &step || (!_displayedStep && view->HasVisibleEntry())))
        view->ApplyState(step.State);
}

void TutorialHandler::UpdateDisplayedStepContent(const RuntimeStep& step) {
    TutorialTaskListView* view = _taskListView.Get();
    if (view && (_displayedStep == &step || (!_displayedStep && view->HasVisibleEntry())))
        view->UpdateContent(step.GetDisplayTitle());
}

void TutorialHandler::InitializeView() {
    TutorialTaskListView* view = _taskListView.Get();
    if (!view)
        return;
    // Hiding and forgetting the displayed step makes the refresh below display an Active step
    // afresh instead of updating a hidden entry.
    view->HideInstant();
    _displayedStep = nullptr;
    _completionDelayActive = false;
    RefreshMaterialSavingsTask();
    RefreshDisplayedStep();
}

// ---- the path

void TutorialHandler::SetTrackedStep(RuntimeStep* step) {
    if (step == _trackedStep)
        return;
    _trackedStep = step && step->State == TutorialStepState::Active ? step : nullptr;
    RefreshDisplayedStep();
}

void TutorialHandler::UntrackAndClear(const RuntimeStep& step) {
    if (_trackedStep != &step)
        return;
    if (PathLineDrawer* drawer = _pathLineDrawer.Get())
        drawer->ClearLine();
    _trackedStep = nullptr;
}

// Redrawn on each Update so that the line follows both ends as they move. A target id of 0 or
// below means no target, as the registry refuses such ids.
void TutorialHandler::UpdatePathDrawing() {
    PathLineDrawer* drawer = _pathLineDrawer.Get();
    const engine::Transform* player = _playerTransform.Get();
    if (!drawer || !player)
        return;
    const RuntimeStep* step = _trackedStep;
    engine::Transform* target = nullptr;
    const TutorialTargetRegistry* registry = _targetRegistry.Get();
    if (step && step->State == TutorialStepState::Active && step->Definition->ShowPathToTarget && registry &&
        step->Definition->TargetId > 0 && registry->TryGetTarget(step->Definition->TargetId, target)) {
        drawer->DrawLine(player->position(), target->position());
        return;
    }
    drawer->ClearLine();
}

void TutorialHandler::UpdateTutorialPanelVisibility() {
    const bool visible = _tutorialData && !_tutorialData->TutorialComplite();
    engine::Log(engine::Format("Tutorial panel visible = {0}, complite = {1}", visible,
                               _tutorialData ? engine::FormatBool(_tutorialData->TutorialComplite()) : std::string()));
    TutorialTaskListView* view = _taskListView.Get();
    // Hiding waits for a running transition, so the last task can be seen finishing;
    // HandleDisplayedStepHidden comes back here afterwards. Showing is not delayed.
    if (!visible && (_completionDelayActive || (view && view->IsTransitionInProgress())))
        return;
    engine::GameObject* panel = _tutorialPanel.Get();
    if (!panel && view)
        panel = &view->gameObject();
    if (panel && panel->activeSelf() != visible)
        panel->SetActive(visible);
}

} // namespace Tumblewick::Tutorial
