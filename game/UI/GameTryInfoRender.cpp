/*
 * Shows rewards as they are earned and takes them down when the run ends. A reward event from the
 * followed handler updates the total, picks or opens a row, takes a chip from the pool or the
 * template, and starts its lifetime. With pooling on, an expired chip goes back to the pool, and a
 * delayed sweep removes empty rows. Commits and scoring changes clear and hide the feed, with
 * _currentVisible recording the last state so a repeated change is skipped. The payout display
 * borrows the same label and uses a counter and a frame number to keep a commit from hiding it.
 */
#include "game/UI/GameTryInfoRender.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/FractureInfoRender.h"
#include "game/UI/UIItemLifetime.h"

#include <algorithm>

namespace Tumblewick {

namespace {
constexpr const char* ZeroTotal = "$ 0";

// Children not already marked for destruction (a destroyed object leaves its parent only at the step's end).
int LiveChildCount(const engine::Transform& t) {
    int count = 0;
    for (const engine::Transform* child : t.Children())
        count += !child->gameObject().IsDestroyed();
    return count;
}
} // namespace

void GameTryInfoRender::RegisterFields(engine::FieldRegistry<GameTryInfoRender>& r) {
    using G = GameTryInfoRender;
    r.Field("_root", &G::_root)
        .Field("_fractureHandler", &G::_fractureHandler)
        .Field("_sessionTotalText", &G::_sessionTotalText)
        .Field("_rowsContainer", &G::_rowsContainer)
        .Field("_rowTemplate", &G::_rowTemplate)
        .Field("_chipTemplate", &G::_chipTemplate)
        .Field("_itemLifetime", &G::_itemLifetime)
        .Field("_itemFadeDuration", &G::_itemFadeDuration)
        .Field("_poolItems", &G::_poolItems)
        .Field("_poolPrewarm", &G::_poolPrewarm)
        .Field("_maxPerRow", &G::_maxPerRow)
        .Field("_rowTimeWindow", &G::_rowTimeWindow)
        .Field("_debugLogs", &G::_debugLogs);
}

void GameTryInfoRender::Awake() {
    SetTotalText(ZeroTotal);
}

FractureHandler* GameTryInfoRender::CurrentHandler() const {
    return _currentHandler.Get();
}

void GameTryInfoRender::OnEnable() {
    if (!_rowsContainer)
        engine::LogError("[GameTryInfoRender] '" + gameObject().Name() +
                         "' has no _rowsContainer: reward chips cannot be shown.");
    // The designer's handler comes first, then the last one given, and a world search only when
    // both are missing.
    FractureHandler* handler = _fractureHandler.Get();
    if (!handler)
        handler = _givenHandler.Get();
    if (!handler)
        handler = engine::FindObjectOfType<FractureHandler>();
    Follow(handler);
    const bool on = GameFlowManager::ScoringEnabled();
    SetVisible(on);
    _currentVisible = on;
    if (on)
        SetTotalText(ZeroTotal);
    GameFlowManager::ScoringEnabledChanged.Add(this, &GameTryInfoRender::OnScoringEnabledChanged);
    Prewarm();
}

void GameTryInfoRender::OnDisable() {
    // Also empties the rows and the current handler; _givenHandler is kept, so the next OnEnable
    // can pick it up again.
    Follow(nullptr);
    GameFlowManager::ScoringEnabledChanged.Remove(this, &GameTryInfoRender::OnScoringEnabledChanged);
}

void GameTryInfoRender::SetFractureHandler(FractureHandler* handler) {
    _givenHandler = handler;
    Follow(handler);
}

void GameTryInfoRender::Follow(FractureHandler* handler) {
    // Leaving the old handler before joining the new one keeps a single subscription even when the
    // same handler is given twice.
    if (FractureHandler* previous = _currentHandler.Get()) {
        previous->IntermediateRewardAdded.Remove(this, &GameTryInfoRender::OnIntermediateRewardAdded);
        previous->SessionCommitted.Remove(this, &GameTryInfoRender::OnSessionCommitted);
    }
    _currentHandler = handler;
    if (handler) {
        handler->IntermediateRewardAdded.Add(this, &GameTryInfoRender::OnIntermediateRewardAdded);
        handler->SessionCommitted.Add(this, &GameTryInfoRender::OnSessionCommitted);
    }
    ClearRows();
    SetTotalText(ZeroTotal);
}

void GameTryInfoRender::SetVisible(bool visible) {
    // With a _root the whole feed switches as one; without it the rows and the label are switched
    // separately. _currentVisible is left to the callers.
    if (_root) {
        _root->SetActive(visible);
        return;
    }
    if (_rowsContainer)
        _rowsContainer->gameObject().SetActive(visible);
    if (_sessionTotalText)
        _sessionTotalText->gameObject().SetActive(visible);
}

void GameTryInfoRender::SetTotalText(const std::string& text) {
    if (_sessionTotalText)
        _sessionTotalText->SetText(text);
}

void GameTryInfoRender::OnIntermediateRewardAdded(BoneType type, int32_t reward, int32_t runTotal) {
    SetVisible(true);
    SetTotalText(engine::Format("$ {0}", runTotal));
    EnsureRow();
    engine::RectTransform* row = _currentRow.Get();
    if (!row)
        return;
    FractureInfoRender* chip = TakeChip();
    if (!chip)
        return;
    // A chip from the pool may still carry the alpha its last fade left.
    if (auto* group = chip->GetComponent<engine::CanvasGroup>())
        group->SetAlpha(1.0f);
    chip->SetupDictionary();
    chip->SetInfo(type, reward);
    UIItemLifetime* lifetime = chip->GetComponent<UIItemLifetime>();
    if (!lifetime)
        lifetime = chip->gameObject().AddComponent<UIItemLifetime>();
    lifetime->Configure(_itemLifetime, _itemFadeDuration, !_poolItems, true);
    // A pooled chip comes through here once per use; removing first leaves one subscription, so
    // one expiry cannot put the same chip in the pool twice.
    lifetime->Expired.Remove(this, &GameTryInfoRender::OnItemExpired);
    lifetime->Expired.Add(this, &GameTryInfoRender::OnItemExpired);
    // The chip is already in its row, so the sweep 0.1 s later does not take a new row for an
    // empty one, as long as the chip lives that long.
    StartCoroutine(CleanupEmptyRowsRoutine());
    ++_itemsInCurrentRow;
    if (_debugLogs)
        engine::Log(engine::Format("[GameTryInfoRender] Add item bone={0}, reward={1}. Row items={2}",
                                   BoneTypeName(type), reward, _itemsInCurrentRow));
}

void GameTryInfoRender::EnsureRow() {
    const float now = engine::Time::RealtimeSinceStartup();
    const bool rowFull = _itemsInCurrentRow >= std::max(_maxPerRow, 1);
    // The window counts from the row's start, not from its latest chip. With 3 per row and 0.5 s,
    // chips at 10.0, 10.2 and 10.4 share a row; a fourth at 10.45 opens another because the row is
    // full. After a lone chip at 10.0, one at 10.6 also opens a new row, because 0.6 is over the
    // window.
    if (_currentRow && !rowFull && now - _rowStartTime <= _rowTimeWindow)
        return;
    // Let go before making the new row, so a failed attempt leaves no current row and the caller
    // stops instead of overfilling the old one.
    _currentRow.Reset();
    _itemsInCurrentRow = 0;
    if (!_rowsContainer || !_rowTemplate)
        return;
    engine::GameObject* row = engine::Instantiate(*_rowTemplate, _rowsContainer.Get());
    if (!row)
        return;
    _currentRow = dynamic_cast<engine::RectTransform*>(&row->transform());
    if (!_currentRow)
        engine::LogError("[GameTryInfoRender] The row template '" + _rowTemplate->TemplateName() +
                         "' has no RectTransform at its root.");
    _rowStartTime = now;
}

FractureInfoRender* GameTryInfoRender::MakeChip(engine::Transform* parent) {
    if (!_chipTemplate)
        return nullptr;
    engine::GameObject* go = engine::Instantiate(*_chipTemplate, parent);
    if (!go)
        return nullptr;
    auto* chip = go->GetComponent<FractureInfoRender>();
    if (!chip) {
        engine::LogError("[GameTryInfoRender] The chip template '" + _chipTemplate->TemplateName() +
                         "' has no FractureInfoRender at its root.");
        engine::Destroy(go);
    }
    return chip;
}

FractureInfoRender* GameTryInfoRender::TakeChip() {
    if (_poolItems) {
        while (!_pool.empty()) {
            FractureInfoRender* chip = _pool.front().Get();
            _pool.pop_front();
            if (!chip)
                continue;
            chip->transform().SetParent(_currentRow.Get(), false);
            chip->gameObject().SetActive(true);
            return chip;
        }
    }
    return MakeChip(_currentRow.Get());
}

void GameTryInfoRender::Prewarm() {
    // A pool that still holds chips is left as it is, so switching the feed off and on does not
    // add another batch each time.
    if (!_poolItems || !_pool.empty() || !_chipTemplate)
        return;
    for (int32_t i = 0; i < std::max(_poolPrewarm, 0); ++i) {
        FractureInfoRender* chip = MakeChip(nullptr);
        if (!chip)
            return;
        chip->gameObject().SetActive(false);
        _pool.emplace_back(chip);
    }
}

void GameTryInfoRender::OnItemExpired(UIItemLifetime* item) {
    if (!_poolItems || !item)
        return;
    auto* chip = item->GetComponent<FractureInfoRender>();
    if (!chip)
        return;
    chip->gameObject().SetActive(false);
    // Taken out of its row, so the row can count as empty and destroying it does not take the
    // pooled chip along.
    chip->transform().SetParent(nullptr, false);
    _pool.emplace_back(chip);
}

engine::Routine GameTryInfoRender::CleanupEmptyRowsRoutine() {
    co_await engine::WaitForSecondsRealtime(0.1f);
    engine::RectTransform* container = _rowsContainer.Get();
    if (!container)
        co_return;
    // Destroy only marks, so the live child list holds still while the loop walks it.
    const std::vector<engine::Transform*>& rows = container->Children();
    for (size_t i = rows.size(); i-- > 0;) {
        auto* row = dynamic_cast<engine::RectTransform*>(rows[i]);
        if (!row || row->gameObject().IsDestroyed() || LiveChildCount(*row) > 0)
            continue;
        // Forgetting a removed current row makes the next reward open a fresh one rather than fill
        // a row marked for destruction.
        if (_currentRow == row) {
            _currentRow.Reset();
            _itemsInCurrentRow = 0;
        }
        engine::Destroy(&row->gameObject());
    }
}

void GameTryInfoRender::ClearRows() {
    if (engine::RectTransform* container = _rowsContainer.Get()) {
        // Chips still in these rows are not returned to the pool; TakeChip makes new ones when it
        // runs dry.
        const std::vector<engine::Transform*> rows = container->Children();
        for (size_t i = rows.size(); i-- > 0;)
            engine::Destroy(&rows[i]->gameObject());
    }
    _currentRow.Reset();
    _itemsInCurrentRow = 0;
}

bool GameTryInfoRender::AfkDisplayStartedThisFrame() const {
    return _afkDisplays > 0 && _afkDisplayFrame == engine::Time::FrameCount();
}

void GameTryInfoRender::OnSessionCommitted(int32_t /*total*/) {
    // Rows go in either case; the check below only decides about the total and the visibility.
    ClearRows();
    if (_debugLogs)
        engine::Log("[GameTryInfoRender] Session committed. Clear UI rows.");
    // The AFK mode's payout display started inside this same commit: hiding now would hide the payout.
    if (AfkDisplayStartedThisFrame())
        return;
    SetTotalText(ZeroTotal);
    SetVisible(false);
    _currentVisible = false;
}

void GameTryInfoRender::OnScoringEnabledChanged(bool on) {
    // OnSessionCommitted has already recorded false when it hid the feed, so a scoring stop that
    // follows changes nothing.
    if (on == _currentVisible)
        return;
    SetVisible(on);
    _currentVisible = on;
    if (!on)
        ClearRows();
    SetTotalText(ZeroTotal);
}

engine::Routine GameTryInfoRender::ShowAfkPayout(int32_t amount, float seconds) {
    // Held in local references because the component, label or root may be destroyed during the
    // wait; each is checked again afterwards.
    engine::Ref<engine::Text> label = _sessionTotalText;
    if (!label)
        co_return;
    engine::Ref<GameTryInfoRender> self(this);
    // The feed may have hidden itself at the commit; the payout is shown on it all the same.
    engine::Ref<engine::GameObject> root = _root;
    // Read before switching anything on, so the end can put back what was there: a feed that was
    // hidden before the payout is hidden again.
    const bool rootWasShown = root && root->activeSelf();
    const bool wasShown = label->gameObject().activeSelf();
    if (root)
        root->SetActive(true);
    label->gameObject().SetActive(true);
    const std::string payoutText = "$ " + std::to_string(amount);
    label->SetText(payoutText);
    ++_afkDisplays;
    _afkDisplayFrame = engine::Time::FrameCount();
    co_await engine::WaitForSecondsRealtime(std::max(seconds, 0.0f));
    // Lowered before the early return below, so a display whose label was taken over is still
    // counted out.
    if (self)
        --self->_afkDisplays;
    // A run that earned meanwhile has taken the label over and keeps the feed shown.
    if (!label || label->text() != payoutText)
        co_return;
    label->SetText(ZeroTotal);
    label->gameObject().SetActive(wasShown);
    if (root)
        root->SetActive(rootWasShown);
}

} // namespace Tumblewick
