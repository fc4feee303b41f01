/*
 * Runs the end-of-run screen from Show to the payout callback. Show resets the state and the
 * pointer; once the pointer locks, confirming requests an advertisement, and a successful answer
 * multiplies the total, plays a bounce and pays after a delay. Closing skips the advertisement and
 * pays the current total directly. _awaitingAd and _adRequest decide which advertisement answers
 * still count, and _bounceRoutine holds the pending delayed payout so that a new Show, a close or
 * a disable can cancel it.
 */
#include "game/UI/ResultsPanel.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Analytics/EventSender.h"
#include "game/Save/SaveManager.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/RewardedVideo.h"

#include <algorithm>
#include <limits>

namespace Tumblewick {

void ResultsPanel::RegisterFields(engine::FieldRegistry<ResultsPanel>& r) {
    using P = ResultsPanel;
    r.Field("_root", &P::_root)
        .Field("_totalText", &P::_totalText)
        .Field("_confirmButton", &P::_confirmButton)
        .Field("_closeButton", &P::_closeButton)
        .Field("_confirmButtonRoot", &P::_confirmButtonRoot)
        .Field("_totalTextPanel", &P::_totalTextPanel)
        .Field("_pointerController", &P::_pointerController)
        .Field("_skullResultText", &P::_skullResultText)
        .Field("_ribCageResultText", &P::_ribCageResultText)
        .Field("_armResultText", &P::_armResultText)
        .Field("_legResultText", &P::_legResultText)
        .Field("_bounceScale", &P::_bounceScale)
        .Field("_bounceDuration", &P::_bounceDuration)
        .Field("_confirmDelay", &P::_confirmDelay)
        .Field("_pointerSpeed", &P::_pointerSpeed);
}

std::string ResultsPanel::FormatTotalValue(int32_t amount) {
    // Widened first so that the most negative value has a magnitude.
    const int64_t magnitude = amount < 0 ? -static_cast<int64_t>(amount) : static_cast<int64_t>(amount);
    // The grouping commas become spaces and the sign is put back last: -1234567 goes through
    // "1,234,567" to "-1 234 567".
    std::string text = engine::FormatGrouped(magnitude);
    std::replace(text.begin(), text.end(), ',', ' ');
    return amount < 0 ? "-" + text : text;
}

void ResultsPanel::Awake() {
    if (_confirmButton)
        _confirmButton->onClick().AddListener(this, &ResultsPanel::OnConfirmClicked);
    if (_closeButton)
        _closeButton->onClick().AddListener(this, &ResultsPanel::OnCloseClicked);
    // Taken once, before any bounce has run. The bounce and the restore both work from this value,
    // so an interrupted bounce can't make the panel grow from run to run.
    if (_totalTextPanel)
        _initialTotalScale = _totalTextPanel->localScale();
}

void ResultsPanel::OnEnable() {
    if (_pointerController)
        _pointerController->SelectionLocked.Add(this, &ResultsPanel::OnMultiplierLocked);
}

void ResultsPanel::OnDisable() {
    if (_pointerController)
        _pointerController->SelectionLocked.Remove(this, &ResultsPanel::OnMultiplierLocked);
    // Clearing the flag makes OnRewardClosed drop an answer that arrives after the screen is gone.
    // The scale is put back because the routine may be stopped in mid-bounce.
    _awaitingAd = false;
    StopConfirmation();
    RestoreTotalScale();
}

engine::GameObject& ResultsPanel::RootObject() const {
    return _root ? *_root : gameObject();
}

void ResultsPanel::Show(int32_t total, std::function<void(int32_t)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    _pendingMultiplier = 1;
    _awaitingAd = false;
    _baseTotal = total;
    // Zeroes the bone labels left from the previous run, so the amounts for this run must be
    // passed to SetPartResults after Show.
    SetPartResults(nullptr);
    ResetPointer();
    WriteTotal();
    RootObject().SetActive(true);
    MarkFirstFinish();
}

void ResultsPanel::MarkFirstFinish() {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->TechnicalData) {
        engine::LogWarning("[ResultsPanel] No save layer: the first finish cannot be recorded.");
        return;
    }
    if (save->TechnicalData->FirstFinishDone())
        return;
    // Set before the event is sent: later finishes return at the check above, so the event is
    // reported at most once for this save data.
    save->TechnicalData->SetFirstFinishDone(true);
    if (EventSender* sender = EventSender::Instance())
        sender->ReportFirstFinish();
    else
        engine::LogWarning("[ResultsPanel] No EventSender: the first-finish event is not sent.");
}

void ResultsPanel::SetPartResults(const BoneAmounts* results) {
    auto write = [results](engine::Text* label, BoneType type) {
        if (!label)
            return;
        int32_t amount = 0;
        if (results)
            if (auto it = results->find(type); it != results->end())
                amount = it->second;
        // An amount of 1500 reads "x1 500"; no results, or a kind absent from them, reads "x0".
        label->SetText(engine::Format(PartResultFormat, FormatTotalValue(amount)));
    };
    write(_skullResultText.Get(), BoneType::Skull);
    write(_ribCageResultText.Get(), BoneType::RibCage);
    write(_armResultText.Get(), BoneType::ArmBone);
    write(_legResultText.Get(), BoneType::LegBone);
}

void ResultsPanel::Hide() {
    RootObject().SetActive(false);
}

void ResultsPanel::WriteTotal() {
    if (_totalText)
        _totalText->SetText(engine::Format(TotalResultFormat, FormatTotalValue(_baseTotal)));
}

void ResultsPanel::ResetPointer() {
    // Comes first so that a delayed payout from an earlier run can't fire into the newly shown
    // one.
    StopConfirmation();
    RestoreTotalScale();
    if (_confirmButtonRoot)
        _confirmButtonRoot->SetActive(false);
    if (MultiplierPointerController* pointer = _pointerController.Get()) {
        // The floor keeps the speed positive even if the field is set to zero or below.
        pointer->SetMovementSpeed(std::max(_pointerSpeed, 0.01f));
        pointer->Restart();
        pointer->SetStopButtonVisible(true);
        _pendingMultiplier = 1;
        // A pointer with a single cell has locked inside Restart: the confirm control is offered at once.
        SetConfirmInteractable(pointer->HasSelection());
    } else {
        // With no pointer there is nothing to lock, so confirming is offered at once, with a
        // multiplier of 1.
        if (_confirmButtonRoot)
            _confirmButtonRoot->SetActive(true);
        if (_confirmButton)
            _confirmButton->SetInteractable(true);
    }
}

void ResultsPanel::SetConfirmInteractable(bool value) {
    if (_confirmButtonRoot)
        _confirmButtonRoot->SetActive(value);
    // While an answer is awaited the button stays off even when the value is true, so callers
    // clear _awaitingAd before turning it back on.
    if (_confirmButton)
        _confirmButton->SetInteractable(value && !_awaitingAd);
}

void ResultsPanel::HideStopControl() {
    if (_pointerController)
        _pointerController->SetStopButtonVisible(false);
}

void ResultsPanel::OnMultiplierLocked(int32_t multiplier) {
    _pendingMultiplier = multiplier >= 2 ? multiplier : 1;
    if (_confirmButtonRoot)
        _confirmButtonRoot->SetActive(true);
    SetConfirmInteractable(true);
    HideStopControl();
}

void ResultsPanel::OnConfirmClicked() {
    MultiplierPointerController* pointer = _pointerController.Get();
    // Ignores a second click during a request, and a click before the pointer has settled on a
    // multiplier.
    if (_awaitingAd || (pointer && !pointer->HasSelection()))
        return;
    _pendingMultiplier = pointer ? std::max(pointer->CurrentMultiplier(), 1) : 1;
    if (_pendingMultiplier < 2)
        _pendingMultiplier = 1;
    SetConfirmInteractable(false);
    // Must be set before ShowFor, which answers with false inside the call when the request is
    // refused. Set afterwards, that answer would be ignored and the screen would go on waiting.
    _awaitingAd = true;
    HideStopControl();
    RewardedVideo::ShowFor(*this, RewardPlacement, ++_adRequest, &ResultsPanel::OnRewardClosed);
}

void ResultsPanel::OnRewardClosed(uint64_t request, bool success) {
    // If request 1 was abandoned and request 2 is pending, a late answer to 1 fails the number
    // check. A repeated answer to 2 fails the flag check.
    if (!_awaitingAd || request != _adRequest)
        return;
    _awaitingAd = false;
    if (!success) {
        SetConfirmInteractable(true);
        HideStopControl();
        return;
    }
    int32_t amount = _baseTotal;
    if (_pendingMultiplier >= 2) {
        // Multiplied in 64 bits and then clamped: 1 500 000 000 times 2 is 3 000 000 000, which
        // pays 2 147 483 647 instead of overflowing.
        const int64_t product = static_cast<int64_t>(_baseTotal) * _pendingMultiplier;
        amount = static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
    }
    // Stored as the new total, so closing during the delay pays the multiplied amount too.
    _baseTotal = amount;
    WriteTotal();
    HideStopControl();
    StopConfirmation();
    _bounceRoutine = StartCoroutine(DelayedConfirmRoutine(amount));
}

void ResultsPanel::OnCloseClicked() {
    // Cancels the delayed payout before paying here, so the same total isn't paid a second time by
    // the routine.
    StopConfirmation();
    _awaitingAd = false;
    SetConfirmInteractable(false);
    HideStopControl();
    if (std::function<void(int32_t)> onConfirm = _onConfirm)
        onConfirm(_baseTotal);
}

void ResultsPanel::StopConfirmation() {
    if (_bounceRoutine)
        StopCoroutine(_bounceRoutine);
    _bounceRoutine = {};
}

void ResultsPanel::RestoreTotalScale() {
    if (_totalTextPanel)
        _totalTextPanel->SetLocalScale(_initialTotalScale);
}

engine::Routine ResultsPanel::DelayedConfirmRoutine(int32_t payout) {
    if (engine::RectTransform* panel = _totalTextPanel.Get()) {
        // Each half of the bounce gets half the duration, 0.175 s by default; the floor keeps the
        // divisor below positive.
        const float half = std::max(_bounceDuration * 0.5f, 0.01f);
        float t = 0.0f;
        while (t < half) {
            // Unscaled time, because the screen runs while the game is paused.
            t += engine::Time::UnscaledDeltaTime();
            const float u = engine::Mathf::Clamp01(t / half);
            const float inv = 1.0f - u;
            // Cubic ease-out: halfway up, u = 0.5 gives 0.875, so a peak of 1.1 puts the scale at
            // 1.0875. The way down uses u cubed and starts slowly instead.
            const float easeOut = 1.0f - inv * inv * inv;
            // Checked again on every pass, since the panel may be gone after a frame's wait and
            // the raw pointer wouldn't show it.
            if (_totalTextPanel)
                panel->SetLocalScale(_initialTotalScale * (1.0f + easeOut * (_bounceScale - 1.0f)));
            co_await engine::NextFrame{};
        }
        if (_totalTextPanel)
            panel->SetLocalScale(_initialTotalScale * _bounceScale);
        t = 0.0f;
        while (t < half) {
            t += engine::Time::UnscaledDeltaTime();
            const float u = engine::Mathf::Clamp01(t / half);
            if (_totalTextPanel)
                panel->SetLocalScale(_initialTotalScale * (_bounceScale + u * u * u * (1.0f - _bounceScale)));
            co_await engine::NextFrame{};
        }
        RestoreTotalScale();
    }
    co_await engine::WaitForSecondsRealtime(_confirmDelay);
    // Cleared before the callback, so a StopConfirmation reached from inside it doesn't try to
    // stop the routine that is still running.
    _bounceRoutine = {};
    // Copied: the run flow's handler hides this screen and may show it again from inside the call.
    if (std::function<void(int32_t)> onConfirm = _onConfirm)
        onConfirm(payout);
}

} // namespace Tumblewick
