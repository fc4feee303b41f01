/*
 * Lays out prize cards as a horizontal strip of repeated item lists, positions it under a pointer
 * and keeps prices and buttons in step with the player's money. Enabling shuffles the items,
 * builds or repaints the cards, places the strip and then hooks up controls and money events.
 * Cards are addressed by a global index that runs across the copies; its remainder by the item
 * count gives the item. Card sizes are measured once per build, while the scaled runtime sizes
 * drive positioning. Resizing is deferred to just before the canvases render.
 */
#include "game/UI/MaterialRoulette/HorizontalRoulette.h"

#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/Save/SaveManager.h"
#include "game/Save/SavedRecords.h"
#include "game/UI/MaterialRoulette/RouletteItemView.h"
#include "game/UI/MaterialRoulette/RouletteOdds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tumblewick {

void HorizontalRoulette::RegisterFields(engine::FieldRegistry<HorizontalRoulette>& r) {
    using H = HorizontalRoulette;
    r.Field("materialsHolder", &H::_materialsHolder)
        .Field("ragdollManager", &H::_ragdollManager)
        .Field("config", &H::_config)
        .Field("_scrollRect", &H::_scrollRect)
        .Field("viewport", &H::_viewport)
        .Field("content", &H::_content)
        .Field("pointer", &H::_pointer)
        .Field("_itemTemplate", &H::_itemTemplate)
        .Field("spinButton", &H::_spinButton)
        .Field("spinAdsButton", &H::_spinAdsButton)
        .Field("closeButton", &H::_closeButton)
        .Field("_fullPriceText", &H::_fullPriceText)
        .Field("_halfPriceText", &H::_halfPriceText)
        .Field("paidMask", &H::_paidMask)
        .Field("adsMask", &H::_adsMask)
        .Field("sfx", &H::_sfx)
        .Field("tickClip", &H::_tickClip)
        .Field("colorsByTier", &H::_colorsByTier)
        .Field("defaultCardColor", &H::_defaultCardColor)
        .Field("fullRotations", &H::_fullRotations)
        .Field("spinDuration", &H::_spinDuration)
        .Field("items", &H::_items)
        .Field("copies", &H::_copies)
        .Field("initialLocalIndex", &H::_initialLocalIndex)
        .Field("playTick", &H::_playTick)
        .Field("winBounceScale", &H::_winBounceScale)
        .Field("winBounceDuration", &H::_winBounceDuration)
        .Field("winBounceSortingOrder", &H::_winBounceSortingOrder)
        .Field("winBounceClip", &H::_winBounceClip)
        .Field("adaptCardToViewport", &H::_adaptCardToViewport)
        .Field("adaptViewportPadding", &H::_adaptViewportPadding)
        .Field("minAdaptiveScale", &H::_minAdaptiveScale)
        .Field("adaptVerticalFill", &H::_adaptVerticalFill)
        .Field("debugLogs", &H::_debugLogs);
}

const engine::MethodTable* HorizontalRoulette::Methods() const {
    // Built once and shared by all instances. It extends the base component's table, so methods
    // registered there stay reachable by name.
    static const engine::MethodTable table = engine::MethodTable::Of<HorizontalRoulette>(Component::Methods())
                                                 .Add("StartSpinFull", &HorizontalRoulette::StartSpinFull)
                                                 .Add("StartSpinAds", &HorizontalRoulette::StartSpinAds)
                                                 .Add("ClosePanel", &HorizontalRoulette::ClosePanel);
    return &table;
}

void HorizontalRoulette::Awake() {
    if (engine::ScrollRect* scroll = _scrollRect.Get()) {
        // Dragging and inertia are switched off so that only SetStripX moves the content.
        // Unrestricted movement keeps the scroll rect from pulling the strip back to its bounds.
        scroll->SetInertia(false);
        scroll->SetHorizontal(false);
        scroll->SetVertical(false);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        if (_viewport)
            scroll->SetViewport(_viewport.Get());
        if (_content)
            scroll->SetContent(_content.Get());
    }
    _copiesRuntime = std::max(_copies, 1);
}

void HorizontalRoulette::OnEnable() {
    // The shuffle comes first because the cards are painted in the order of _items. Placing needs
    // the card sizes from the build, and the prices must be known before the mask update compares
    // them with the money.
    ShuffleItemsInPlace();
    if (!_built)
        BuildStrip();
    else
        RefreshStripVisual();
    PlaceToInitialCard();
    RefreshPriceTexts();
    BindControls(true);
    SubscribeMoneyEvents(true);
    UpdateAdsMask();
    ScheduleAdaptiveSizing();
}

void HorizontalRoulette::OnDisable() {
    // A spin cut short (the puppet released, another panel opened) still lands: the charge is taken.
    if (_spinning)
        Land(false);
    CancelWinBounce();
    DropAdaptiveSizing();
    _pendingHalfSpinCost = 0;
    _awaitingRewardedAd = false;
    // Changes the number on each disable, so one noted before it no longer matches.
    ++_adRequest;
    // UpdateAdsMask subscribes again whenever it finds no subscription, so it must not be called
    // after this point in the teardown.
    SubscribeMoneyEvents(false);
    BindControls(false);
}

void HorizontalRoulette::OnRectTransformDimensionsChange() {
    // A disabled component ignores the change, since OnEnable schedules a sizing pass itself.
    if (isActiveAndEnabled())
        ScheduleAdaptiveSizing();
}

void HorizontalRoulette::SetItems(const std::vector<ItemData>& items) {
    _items = items;
    // While inactive the list is only stored; OnEnable does the shuffle.
    if (!gameObject().activeInHierarchy())
        return;
    ShuffleItemsInPlace();
    // Existing cards can be repainted only if the item count is unchanged, because each card's
    // item follows from its index modulo that count.
    if (!_built || ItemCount() != _builtItemCount)
        BuildStrip();
    else
        RefreshStripVisual();
    PlaceToInitialCard();
}

void HorizontalRoulette::SetPrices(int32_t fullPrice, int32_t halfPrice) {
    if (_fullPriceText)
        _fullPriceText->SetText(RouletteOdds::Abbr(fullPrice));
    if (_halfPriceText)
        _halfPriceText->SetText(RouletteOdds::Abbr(halfPrice));
    // Costs below 0 are stored as 0, while the labels receive the values as passed. Both must be
    // stored before the mask update, which reads them.
    _latestFullCost = std::max(fullPrice, 0);
    _latestHalfCost = std::max(halfPrice, 0);
    UpdateAdsMask();
}

void HorizontalRoulette::ShuffleItemsInPlace() {
    // A Fisher-Yates shuffle: position i swaps with a random position from 0 to i. It relies on
    // the integer Range excluding its upper bound; otherwise j could equal the item count on the
    // first pass.
    for (int32_t i = ItemCount() - 1; i >= 1; --i) {
        const int32_t j = engine::Random::Range(0, i + 1);
        if (i != j)
            std::swap(_items[static_cast<size_t>(i)], _items[static_cast<size_t>(j)]);
    }
}

void HorizontalRoulette::NormalizeWeights() {
    const RouletteOdds::Totals totals = RouletteOdds::NormalizeWeights(_items);
    _totalPercent = totals.totalPercent;
    _inputAsPercent = totals.inputAsPercent;
    // The warning applies only to weights entered as percentages, with a tolerance of 0.01: a sum
    // of 99.995 passes silently, 99.5 is reported when debug logs are on.
    if (_debugLogs && _inputAsPercent && std::abs(_totalPercent - 100.0f) > 0.01f)
        engine::LogWarning(engine::Format("[Roulette] Sum of configured chances equals {0:F2}%, expected 100%. Actual "
                                          "drop odds follow configured percentages only when the total equals 100%.",
                                          _totalPercent));
}

// Draws a number between 0 and the total and lets the odds helper map it to an item. Weights are
// normalized first so that edits to the items count. An empty list yields 0, which is then not a
// valid index, and a total of 0 or less yields the last item.
int32_t HorizontalRoulette::RollWeightedIndex() {
    NormalizeWeights();
    if (_items.empty())
        return 0;
    if (_totalPercent <= 0.0f)
        return ItemCount() - 1;
    const float r = engine::Random::Range(0.0f, _totalPercent);
    const int32_t index = RouletteOdds::PickIndex(_items, r);
    // This sum serves only the warning below; the index is already chosen.
    float running = 0.0f;
    for (const ItemData& item : _items)
        running += item.displayPercent > 0.0f ? item.displayPercent : 0.0f;
    if (_debugLogs && r >= running && _totalPercent < 100.0f)
        engine::LogWarning(engine::Format("[Roulette] Roll {0:F2} landed outside the configured chance range (total "
                                          "{1:F2}%). Falling back to the last item.",
                                          r, _totalPercent));
    return index;
}

// Recomputes how many times the item list is repeated. It changes the number only and creates no
// cards. If the requested rotations cannot be met, the count that was found is used anyway.
void HorizontalRoulette::EnsureCopiesRuntime() {
    bool satisfied = true;
    const int32_t c = RouletteOdds::CopiesFor(_copies, _fullRotations, !_items.empty(), satisfied);
    if (_debugLogs && !satisfied)
        engine::LogWarning(engine::Format(
            "[Roulette] Could not fully satisfy rotation request ({0}) with reasonable strip copies; using {1}.",
            _fullRotations, c));
    if (_debugLogs && c != _copiesRuntime)
        engine::Log(engine::Format("[Roulette] Adjusted runtime copies from {0} to {1} to support rotations.",
                                   _copiesRuntime, c));
    _copiesRuntime = c;
}

void HorizontalRoulette::DestroyCards() {
    engine::RectTransform* content = _content.Get();
    // Runs backwards because detaching a child shrinks the list. It clears everything under the
    // content, not only the cards in _views, and expects the caller to have checked that the
    // content is set.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = content->GetChild(i);
        // Detached first so the new cards lay out alone before the deferred destroy runs.
        child->SetParent(nullptr, false);
        engine::Destroy(&child->gameObject());
    }
    _views.clear();
}

void HorizontalRoulette::BuildStrip() {
    if (!_content || !_itemTemplate || _items.empty())
        return;
    CancelWinBounce();
    DestroyCards();
    NormalizeWeights();
    EnsureCopiesRuntime();
    const int32_t n = ItemCount();
    _views.reserve(static_cast<size_t>(n * _copiesRuntime));
    // Cards are added copy by copy, so the global index is copy * n + i. With 8 items, card 19 is
    // item 3 of copy 2, and 19 % 8 gives 3 again.
    for (int32_t copy = 0; copy < _copiesRuntime; ++copy)
        for (int32_t i = 0; i < n; ++i) {
            engine::GameObject* card = engine::Instantiate(*_itemTemplate, _content.Get());
            RouletteItemView* view = card ? card->GetComponent<RouletteItemView>() : nullptr;
            if (!view) {
                engine::LogError("[Roulette] " + gameObject().Name() +
                                 ": _itemTemplate has no RouletteItemView at its root; the strip is not built.");
                DestroyCards();
                if (card)
                    engine::Destroy(card);
                return;
            }
            const ItemData& item = _items[static_cast<size_t>(i)];
            view->Set(item.icon, item.displayPercent, ResolveItemColor(item, i));
            _views.emplace_back(view);
        }
    const auto* layout = _content->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    _spacing = layout ? layout->spacing() : 0.0f;
    _padLeft = layout ? static_cast<float>(layout->padding().left) : 0.0f;
    // Forces the layout now, since the first card's size is read directly afterwards.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    auto* first = static_cast<engine::RectTransform*>(&_views.front()->gameObject().transform());
    const auto* element = first->gameObject().GetComponent<engine::LayoutElement>();
    // Takes the first usable size: the laid-out one, then the layout element's preferred one, then
    // the absolute size setting, and finally 1. A card with width 0, no layout element and a
    // setting of -160 measures 160. The result is above 0, so later divisions and steps are sound.
    const auto measure = [&](float size, float preferred, float setting) {
        if (size > 0.0f)
            return size;
        if (preferred > 0.0f)
            return preferred;
        return std::abs(setting) > 0.0f ? std::abs(setting) : 1.0f;
    };
    _cardW = measure(first->rect().width, element ? element->preferredWidth() : -1.0f, first->sizeDelta().x);
    _cardH = measure(first->rect().height, element ? element->preferredHeight() : -1.0f, first->sizeDelta().y);
    // The measured size stays as the reference for scaling; the runtime values start equal to it
    // and are overwritten by each sizing pass.
    _cardWidthRuntime = _cardW;
    _cardHeightRuntime = _cardH;
    _spacingRuntime = _spacing;
    _builtItemCount = n;
    _built = true;
    ScheduleAdaptiveSizing();
}

void HorizontalRoulette::RefreshStripVisual() {
    const int32_t n = ItemCount();
    if (n == 0 || _views.empty() || !_content)
        return;
    NormalizeWeights();
    // Repaints the existing cards in place; a card that has gone is skipped without shifting the
    // items of the others.
    for (size_t g = 0; g < _views.size(); ++g) {
        const size_t i = g % static_cast<size_t>(n);
        if (RouletteItemView* view = _views[g].Get())
            view->Set(_items[i].icon, _items[i].displayPercent, ResolveItemColor(_items[i], static_cast<int32_t>(i)));
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    // Applied at once because the callers place the strip next and need current card widths, then
    // scheduled again for just before rendering.
    ApplyAdaptiveCardSizing();
    ScheduleAdaptiveSizing();
}

engine::Color HorizontalRoulette::ResolveItemColor(const ItemData& item, int32_t localIndex) const {
    if (!_colorsByTier)
        return _defaultCardColor;
    const int32_t id = RouletteOdds::MaterialIdOf(item, localIndex);
    // An item without a known material is coloured as Common; the default card colour is used only
    // when there is no tier palette.
    const RagdollMaterial* material = _materialsHolder && id >= 0 ? _materialsHolder->GetById(id) : nullptr;
    return _colorsByTier->GetColor(material ? material->GetTier() : Tier::Common);
}

float HorizontalRoulette::CardWidth() const {
    return _cardWidthRuntime > 0.0f ? _cardWidthRuntime : _cardW;
}

float HorizontalRoulette::Pitch() const {
    // The distance between neighbouring card centres. Negative spacing counts as 0: width 160 with
    // spacing 20 gives 180, with spacing -10 it gives 160.
    return CardWidth() + std::max(_spacingRuntime, 0.0f);
}

float HorizontalRoulette::CardCentreX(int32_t globalIndex) const {
    // Computed from sizes alone, not from the card's transform. With left padding 10, width 160
    // and spacing 20, card 3 is centred at 10 + 80 + 540 = 630.
    return _padLeft + CardWidth() * 0.5f + Pitch() * static_cast<float>(globalIndex);
}

engine::Vector3 HorizontalRoulette::PointerWorld() const {
    if (_pointer)
        return _pointer->position();
    if (engine::RectTransform* viewport = _viewport.Get()) {
        const engine::Rect rect = viewport->rect();
        return viewport->TransformPoint({rect.width * 0.5f, rect.height * 0.5f, 0.0f});
    }
    return engine::Vector3::Zero();
}

float HorizontalRoulette::PointerXInContent() const {
    // The value is relative to the content, so it changes as the strip moves: shifting an unscaled
    // strip right by 100 lowers it by 100.
    return _content ? _content->InverseTransformPoint(PointerWorld()).x : 0.0f;
}

float HorizontalRoulette::StripX() const {
    return _content ? _content->anchoredPosition().x : 0.0f;
}

void HorizontalRoulette::SetStripX(float x) {
    if (engine::RectTransform* content = _content.Get())
        content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

int32_t HorizontalRoulette::GetNearestGlobalIndex() const {
    if (_items.empty() || _copiesRuntime <= 0 || _views.empty())
        return 0;
    const float pointerX = PointerWorld().x;
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t g = 0; g < _views.size(); ++g) {
        const RouletteItemView* view = _views[g].Get();
        if (!view)
            continue;
        const auto& rect = static_cast<const engine::RectTransform&>(view->gameObject().transform());
        // Compares the centres of the cards' rectangles in world space, so a card's pivot does not
        // affect the result. On a tie the lower index wins, because only a strictly smaller
        // distance replaces the best one.
        const engine::Vector2 centre = rect.rect().center();
        const float distance = std::abs(rect.TransformPoint({centre.x, centre.y, 0.0f}).x - pointerX);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(g);
        }
    }
    return best;
}

void HorizontalRoulette::PlaceToInitialCard() {
    if (_items.empty() || !_content)
        return;
    EnsureCopiesRuntime();
    const int32_t n = ItemCount();
    const int32_t i = std::clamp(_initialLocalIndex, 0, n - 1);
    // The pointer is measured with the strip at 0, which makes the difference below an absolute
    // position. If the pointer then reads 400 and the card's centre is 3610, the strip goes to
    // -3210. Using a middle copy leaves cards on both sides of the pointer when there are enough
    // copies.
    SetStripX(0.0f);
    SetStripX(PointerXInContent() - CardCentreX(i + n * RouletteOdds::MiddleCopy(_copiesRuntime)));
}

void HorizontalRoulette::ApplyAdaptiveCardSizing() {
    if (!_built || !_content || _views.empty())
        return;
    float s = 1.0f;
    if (_adaptCardToViewport && _viewport && _cardH > 0.0f) {
        const float h = _viewport->rect().height;
        if (h > 0.0f) {
            // With a viewport height of 180, a fill of 0.9 and padding 12, 150 is available; a
            // card 200 high is scaled to 0.75 if the minimum allows it. Cards are never enlarged.
            // If padding uses up all the room, the full viewport height is used instead.
            float avail = h * _adaptVerticalFill - _adaptViewportPadding;
            if (avail <= 0.0f)
                avail = h;
            // A smallest scale above 1 (bad designer data) would leave the clamp without a range.
            s = std::clamp(avail / _cardH, std::min(_minAdaptiveScale, 1.0f), 1.0f);
        }
    }
    // Ended before the loop resets every card's size and scale, so that the bounce does not work
    // against the new values.
    CancelWinBounce();
    const float width = std::max(s * _cardW, 1.0f);
    const float height = std::max(s * _cardH, 1.0f);
    for (const engine::Ref<RouletteItemView>& view : _views) {
        if (!view)
            continue;
        auto& rect = static_cast<engine::RectTransform&>(view->gameObject().transform());
        // With a layout element, minimum and preferred sizes are set alike so the layout group has
        // no room to shrink the card. Without one, the rectangle is sized directly.
        if (auto* element = rect.gameObject().GetComponent<engine::LayoutElement>()) {
            element->SetPreferredWidth(width);
            element->SetPreferredHeight(height);
            element->SetMinWidth(width);
            element->SetMinHeight(height);
        } else {
            rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
            rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        }
        rect.SetLocalScale(engine::Vector3::One());
    }
    auto* layout = _content->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    // Gaps keep their original width; only the cards are scaled.
    if (layout)
        layout->SetSpacing(_spacing);
    _cardWidthRuntime = width;
    _cardHeightRuntime = height;
    _spacingRuntime = layout ? layout->spacing() : _spacing;
    // The new sizes must be laid out before recentring, which looks up the nearest card by its
    // actual position.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    // The resize changes the pitch, so the old offset no longer centres a card. During a spin the
    // strip position is left alone here.
    if (!_spinning)
        RecenterToNearestCard();
}

void HorizontalRoulette::RecenterToNearestCard() {
    if (_items.empty() || !_content)
        return;
    const int32_t nearest = GetNearestGlobalIndex();
    // Shifts the strip by the remaining error. At -500, with the pointer at 640 and the nearest
    // centre at 630, it moves to -490, where the pointer also reads 630.
    SetStripX(StripX() + PointerXInContent() - CardCentreX(nearest));
}

void HorizontalRoulette::ScheduleAdaptiveSizing() {
    // The flag merges several requests into one handler, so a burst of dimension changes leads to
    // a single sizing pass.
    if (_adaptiveSizingScheduled || !gameObject().activeInHierarchy())
        return;
    engine::UISystem::Of(gameObject().world()).WillRenderCanvases().Add(this, &HorizontalRoulette::OnBeforeRender);
    _adaptiveSizingScheduled = true;
}

void HorizontalRoulette::DropAdaptiveSizing() {
    if (!_adaptiveSizingScheduled)
        return;
    engine::UISystem::Of(gameObject().world()).WillRenderCanvases().Remove(this, &HorizontalRoulette::OnBeforeRender);
    _adaptiveSizingScheduled = false;
}

void HorizontalRoulette::OnBeforeRender() {
    // Unhooked before the sizing runs: a request raised by the resize itself can then register
    // anew instead of being swallowed by the flag.
    DropAdaptiveSizing();
    if (isActiveAndEnabled())
        ApplyAdaptiveCardSizing();
}

// Without a config both costs are 0, and without a save record the cost of ragdoll 0 is used. The
// half price is derived from the full one after negative values are raised to 0.
void HorizontalRoulette::ComputeCurrentCosts(int32_t& full, int32_t& half) const {
    full = 0;
    half = 0;
    if (!_config)
        return;
    const SaveManager* save = SaveManager::Instance();
    const int32_t ragdoll = save && save->PlayerData ? save->PlayerData->CurrentRagdollIndex() : 0;
    full = std::max(_config->GetSpinCost(ragdoll), 0);
    half = RouletteOdds::HalfPrice(full);
}

void HorizontalRoulette::RefreshPriceTexts() {
    int32_t full = 0;
    int32_t half = 0;
    ComputeCurrentCosts(full, half);
    SetPrices(full, half);
}

void HorizontalRoulette::UpdateAdsMask() {
    // Retries the subscription on each update, which covers an economy manager that appears after
    // this panel was enabled.
    if (!_moneySubscribed)
        SubscribeMoneyEvents(true);
    const EconomyManager* economy = EconomyManager::Instance();
    // With no economy manager the money counts as unlimited, so costs do not block the buttons.
    const int64_t money = economy ? economy->Money() : std::numeric_limits<int64_t>::max();
    const bool idle = !_spinning && !_awaitingRewardedAd;
    const bool hasItems = !_items.empty();
    // With 600 money, a full cost of 1000 and a half cost of 500, the paid button is off and
    // masked while the ads button stays usable. A running spin or awaited ad disables all three
    // buttons, whatever the money.
    if (_spinButton)
        _spinButton->SetInteractable(idle && hasItems && money >= _latestFullCost);
    if (_spinAdsButton)
        _spinAdsButton->SetInteractable(idle && hasItems && money >= _latestHalfCost);
    if (_closeButton)
        _closeButton->SetInteractable(idle);
    if (_paidMask)
        _paidMask->SetActive(money < _latestFullCost);
    if (_adsMask)
        _adsMask->SetActive(money < _latestHalfCost || _awaitingRewardedAd);
}

void HorizontalRoulette::SubscribeMoneyEvents(bool subscribe) {
    EconomyManager* economy = EconomyManager::Instance();
    if (subscribe) {
        if (!economy || _moneySubscribed)
            return;
        economy->MoneyChanged.Add(this, &HorizontalRoulette::OnMoneyChanged);
        // Set before the mask update, which calls back into this method while the flag is false
        // and would otherwise recurse.
        _moneySubscribed = true;
        UpdateAdsMask();
        return;
    }
    if (_moneySubscribed && economy)
        economy->MoneyChanged.Remove(this, &HorizontalRoulette::OnMoneyChanged);
    // Cleared even if the manager is already gone, so that a later enable can subscribe to a new
    // one.
    _moneySubscribed = false;
}

void HorizontalRoulette::OnMoneyChanged(int64_t /*money*/) {
    UpdateAdsMask();
}

void HorizontalRoulette::BindControls(bool bind) {
    // Repeated calls with the same value do nothing; binding twice would run a button's handler
    // twice per click.
    if (bind == _controlsBound)
        return;
    _controlsBound = bind;
    const auto wire = [bind, this](engine::Button* button, void (HorizontalRoulette::*method)()) {
        if (!button)
            return;
        if (bind)
            button->onClick().AddListener(this, method);
        else
            button->onClick().RemoveListener(this, method);
    };
    wire(_spinButton.Get(), &HorizontalRoulette::StartSpinFull);
    wire(_spinAdsButton.Get(), &HorizontalRoulette::StartSpinAds);
    wire(_closeButton.Get(), &HorizontalRoulette::ClosePanel);
}

} // namespace Tumblewick
