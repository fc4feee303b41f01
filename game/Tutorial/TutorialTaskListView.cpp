/*
 * Drives a single task entry and delays the hand-over after a completed task. DisplayStep fills
 * and shows the entry; PlayCompletionTransition stores a callback and starts a coroutine that
 * waits, then calls it. The stored callback also marks a transition as in progress, while the
 * routine handle tells whether the wait is running, so disabling can drop the wait and keep the
 * callback. Displaying a step or hiding the list discards a pending callback without calling it.
 */
#include "game/Tutorial/TutorialTaskListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Tutorial/TutorialTaskEntryView.h"

#include <algorithm>
#include <utility>

using Tumblewick::Tutorial::TutorialStepState;
using Tumblewick::Tutorial::TutorialTaskEntryView;

void TutorialTaskListView::RegisterFields(engine::FieldRegistry<TutorialTaskListView>& r) {
    using T = TutorialTaskListView;
    r.Field("_entryView", &T::_entryView).Field("_container", &T::_container).Field("_completedHoldDelay", &T::_completedHoldDelay);
}

void TutorialTaskListView::Awake() {
    _completedHoldDelay = std::max(0.0f, _completedHoldDelay);
    if (!_container)
        _container = &transform();
    EnsureEntry();
}

void TutorialTaskListView::OnEnable() {
    StartHoldIfShown();
}

void TutorialTaskListView::OnDisable() {
    // The routine dies with the object; the callback stays so the hold plays again once shown.
    if (_completionRoutine)
        StopCoroutine(_completionRoutine);
    _completionRoutine = {};
}

void TutorialTaskListView::OnDestroy() {
    _completionRoutine = {};
    if (auto callback = std::exchange(_onReadyForNext, nullptr))
        callback();
}

TutorialTaskEntryView* TutorialTaskListView::EnsureEntry() {
    if (TutorialTaskEntryView* entry = _activeEntry.Get())
        return entry;
    TutorialTaskEntryView* found = _entryView.Get();
    if (!found && _container)
        found = _container->GetComponentInChildren<TutorialTaskEntryView>(true);
    if (!found)
        found = GetComponentInChildren<TutorialTaskEntryView>(true);
    if (!found) {
        engine::LogWarning("TutorialTaskListView: no task entry view assigned or found in hierarchy. (" +
                           gameObject().Name() + ")");
        return nullptr;
    }
    _activeEntry = found;
    // Hidden on first discovery only; later calls return early with the cached entry and leave its
    // visibility alone.
    found->gameObject().SetActive(false);
    return found;
}

bool TutorialTaskListView::HasVisibleEntry() const {
    const TutorialTaskEntryView* entry = _activeEntry.Get();
    return entry && entry->gameObject().activeSelf();
}

void TutorialTaskListView::HideInstant() {
    StopHold();
    if (TutorialTaskEntryView* entry = EnsureEntry())
        entry->gameObject().SetActive(false);
}

void TutorialTaskListView::DisplayStep(const std::string& title, TutorialStepState state) {
    TutorialTaskEntryView* entry = EnsureEntry();
    if (!entry)
        return;
    entry->SetContent(title);
    entry->SetState(state);
    StopHold();
    entry->gameObject().SetActive(true);
}

void TutorialTaskListView::ApplyState(TutorialStepState state) {
    if (TutorialTaskEntryView* entry = _activeEntry.Get())
        entry->SetState(state);
}

void TutorialTaskListView::UpdateContent(const std::string& title) {
    if (TutorialTaskEntryView* entry = _activeEntry.Get(); entry && entry->gameObject().activeSelf())
        entry->SetContent(title);
}

void TutorialTaskListView::PlayCompletionTransition(std::function<void()> onReadyForNext) {
    // With nothing to show or no time to hold, the callback runs inside this call, after any older
    // pending one is dropped.
    if (!EnsureEntry() || _completedHoldDelay <= 0.0f) {
        StopHold();
        if (onReadyForNext)
            onReadyForNext();
        return;
    }
    StopHold();
    // An empty callback is replaced by one that does nothing, because an empty _onReadyForNext
    // would mean no transition and the hold would not start.
    _onReadyForNext = onReadyForNext ? std::move(onReadyForNext) : [] {};
    StartHoldIfShown();
}

void TutorialTaskListView::StopHold() {
    if (_completionRoutine)
        StopCoroutine(_completionRoutine);
    _completionRoutine = {};
    _onReadyForNext = nullptr;
}

void TutorialTaskListView::StartHoldIfShown() {
    // The handle check keeps a second wait from starting beside a running one. A hold cut short by
    // hiding waits the full delay again: hidden at 0.6 s of 1 s, it takes another 1 s once shown.
    if (_onReadyForNext && !_completionRoutine && enabled() && gameObject().activeInHierarchy())
        _completionRoutine = StartCoroutine(CompletionRoutine(_completedHoldDelay));
}

engine::Routine TutorialTaskListView::CompletionRoutine(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Handle and callback are cleared first, so the callback can start the next transition at once
    // and not have it blocked or erased here.
    _completionRoutine = {};
    if (auto callback = std::exchange(_onReadyForNext, nullptr))
        callback();
}
