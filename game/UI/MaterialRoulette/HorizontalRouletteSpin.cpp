/*
 * Takes payment for a spin, scrolls the strip until a card rests under the pointer, grants that
 * card's material and bounces the card. Both ways of paying lead to BeginSpin, which fixes the
 * whole path in _spin before a coroutine steps along it frame by frame; Land then turns the
 * resting position into the result. _spinning and _awaitingRewardedAd together keep a second start
 * out. The bounce holds its own state in _bounce and can outlast the spin, so the next spin
 * cancels it first.
 */
#include "game/UI/MaterialRoulette/HorizontalRoulette.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Sounds/SoundManager.h"
#include "game/UI/MaterialRoulette/RouletteItemView.h"
#include "game/UI/MaterialRoulette/RouletteOdds.h"
#include "game/UI/MaterialRoulette/RouletteSpinProfile.h"
#include "game/UI/RewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tumblewick {

void HorizontalRoulette::StartSpinFull() {
    // The empty check is also a precondition of BeginSpin, which takes remainders by the item
    // count.
    if (_spinning || _awaitingRewardedAd || _items.empty())
        return;
    RefreshPriceTexts();
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy || !economy->TrySpend(_latestFullCost)) {
        UpdateAdsMask();
        return;
    }
    BeginSpin(RollWeightedIndex());
}

void HorizontalRoulette::StartSpinAds() {
    if (_spinning || _awaitingRewardedAd || _items.empty())
        return;
    RefreshPriceTexts();
    // The price is fixed at the press and charged only after the ad, so a price refresh in between
    // does not alter it.
    _pendingHalfSpinCost = std::max(_latestHalfCost, 0);
    const EconomyManager* economy = EconomyManager::Instance();
    if (economy && economy->Money() >= _pendingHalfSpinCost) {
        if (RewardedVideo::HasProvider()) {
            // Set before the request goes out, because the callback ignores answers while this
            // flag is false.
            _awaitingRewardedAd = true;
            UpdateAdsMask();
            RewardedVideo::ShowFor(*this, HalfSpinRewardPlacement, ++_adRequest,
                                   &HorizontalRoulette::OnHalfSpinRewardClosed);
            return;
        }
        if (_debugLogs)
            engine::LogWarning("[Roulette] AdsManager unavailable, cannot start half-price rewarded spin.");
    }
    UpdateAdsMask();
    _pendingHalfSpinCost = 0;
}

void HorizontalRoulette::OnHalfSpinRewardClosed(uint64_t request, bool success) {
    // Only the request still awaited counts: a late answer after the panel was hidden runs nothing.
    if (!_awaitingRewardedAd || request != _adRequest)
        return;
    const int32_t price = _pendingHalfSpinCost;
    _awaitingRewardedAd = false;
    _pendingHalfSpinCost = 0;
    RefreshPriceTexts();
    if (!success)
        return;
    EconomyManager* economy = EconomyManager::Instance();
    // The balance was only checked at the press, so the money is really taken here and may have
    // run short meanwhile.
    if (!_spinning && !_items.empty() && economy && economy->TrySpend(std::max(price, 0))) {
        BeginSpin(RollWeightedIndex());
        return;
    }
    UpdateAdsMask();
}

void HorizontalRoulette::ClosePanel() {
    // Only a running spin blocks closing; a pending ad does not.
    if (_spinning)
        return;
    gameObject().SetActive(false);
}

// Moves the start into the middle copy or the one before it, leaving cards to scroll through on
// the right. Returns the new index and shifts the strip to match.
int32_t HorizontalRoulette::NormalizeToPlayableBand(int32_t g) {
    const int32_t n = ItemCount();
    const int32_t c = _copiesRuntime;
    const int32_t mid = RouletteOdds::MiddleCopy(c);
    const int32_t lo = n * (mid - 1);
    const int32_t hi = std::min(n * c - 1, n * (mid + 1) - 1);
    // With a pitch of practically zero, shifting by whole copies would move nothing, so only the
    // index is limited. The inner max keeps the upper bound from dropping below the lower one,
    // which std::clamp requires.
    const float pitch = Pitch();
    if (std::abs(pitch) < 8.0f * std::numeric_limits<float>::min())
        return std::clamp(g, lo, std::max(lo, hi));
    // Index and strip move together by one full copy, so an equal card takes the same place under
    // the pointer. With 8 items and lo = 8, index 3 becomes 11 and the strip goes left by 8
    // pitches.
    while (g < lo) {
        g += n;
        SetStripX(StripX() - pitch * static_cast<float>(n));
    }
    while (g > hi) {
        g -= n;
        SetStripX(StripX() + pitch * static_cast<float>(n));
    }
    return std::max(g, lo);
}

void HorizontalRoulette::BeginSpin(int32_t targetLocalIndex) {
    // Must come before the strip moves: the bounce restores a saved world position, which would be
    // wrong for a card that has since scrolled.
    CancelWinBounce();
    _spinning = true;
    UpdateAdsMask();
    const int32_t n = ItemCount();
    const int32_t c = _copiesRuntime;
    const int32_t a = NormalizeToPlayableBand(GetNearestGlobalIndex());
    // Steps forward to the next card of the target item. With 8 items, a = 13 and target 2, the
    // difference 2 - 5 = -3 wraps to 5, giving card 18, and 18 % 8 = 2.
    int32_t steps = targetLocalIndex - a % n;
    if (steps < 0)
        steps += n;
    int32_t tg = a + steps;
    // Keeps two cards to the right of the furthest landing card: 8 items in 5 copies allow landing
    // up to index 37.
    const int32_t last = n * c > 3 ? n * c - 3 : 0;
    if (tg > last) {
        // Number of whole copies to step back, rounded up, but no more than lie before the start
        // card. With 8 items, 3 copies, a = 15 and target 6, tg is 22 and last is 21, so e = 1:
        // the strip goes right by 8 cards and tg becomes 14.
        const int32_t e = std::min((tg - last + n - 1) / n, a / n);
        if (e <= 0) {
            tg = last;
        } else {
            SetStripX(StripX() + Pitch() * static_cast<float>(n * e));
            tg = std::min(tg - n * e, last);
        }
    }
    // Full turns that still fit before the limit. From card 18 with limit 37 and 8 items, 19 / 8
    // gives 2, so 3 wanted turns become 2 and the landing card is 34, still local index 2.
    const int32_t capacity = std::max(last - tg, 0) / n;
    const int32_t wanted = std::clamp(_fullRotations, 0, 100);
    const int32_t rotations = std::min(wanted, capacity);
    if (_debugLogs && capacity < wanted)
        engine::Log(engine::Format(
            "[Roulette] Reduced full rotations from {0} to {1} to stay within the playable strip.", wanted, capacity));
    const int32_t landing = tg + rotations * n;
    _spin = Spin{};
    _spin.targetLocalIndex = targetLocalIndex;
    _spin.startX = StripX();
    // The strip has to travel by the gap between the pointer and the landing card's centre, both
    // measured in content space. A card to the right of the pointer gives a smaller end x, so the
    // strip runs left.
    _spin.endX = _spin.startX + PointerXInContent() - CardCentreX(landing);
    _spin.totalTime = std::max(_spinDuration, 0.1f);
    // Read after the shifts above, so those jumps make no tick.
    _spin.lastTickIndex = GetNearestGlobalIndex();
    const float integral =
        RouletteSpinProfile::Integral(RouletteSpinProfile::AccelFraction, RouletteSpinProfile::DecelFraction);
    // Used as a divisor in each step, hence never zero.
    _spin.profileIntegral = integral > 0.0f ? integral : 1.0f;
    _spinRoutine = StartCoroutine(SpinRoutine());
}

engine::Routine HorizontalRoulette::SpinRoutine() {
    while (_spin.elapsed < _spin.totalTime) {
        StepSpin(engine::Time::UnscaledDeltaTime());
        co_await engine::NextFrame{};
    }
    // Cleared first so that Land does not stop the coroutine it is being called from.
    _spinRoutine = {};
    Land(true);
}

void HorizontalRoulette::StepSpin(float frameTime) {
    // The last step is cut to the time left, so a long frame cannot overshoot the duration.
    const float dt = std::min(frameTime, _spin.totalTime - _spin.elapsed);
    _spin.elapsed += dt;
    const float v = RouletteSpinProfile::Evaluate(_spin.elapsed / _spin.totalTime, RouletteSpinProfile::AccelFraction,
                                                  RouletteSpinProfile::DecelFraction);
    // Sums speed over normalised time; dividing by the profile's integral brings the total to
    // about 1 at the end. For a 5 s spin, a 0.02 s frame at speed 1 adds 0.004.
    _spin.accumulatedProgress += (dt / _spin.totalTime) * v;
    const float p = std::clamp(_spin.accumulatedProgress / _spin.profileIntegral, 0.0f, 1.0f);
    SetStripX(_spin.startX + (_spin.endX - _spin.startX) * p);
    TickIfChanged();
}

void HorizontalRoulette::TickIfChanged() {
    const int32_t nearest = GetNearestGlobalIndex();
    if (nearest == _spin.lastTickIndex)
        return;
    // Stored even when sound is off. A frame that passes several cards, say from 13 to 16, plays
    // one tick.
    _spin.lastTickIndex = nearest;
    if (_playTick && _sfx && _tickClip)
        SoundManager::PlayEffectOnce(*_sfx, _tickClip);
}

void HorizontalRoulette::Land(bool withBounce) {
    if (_spinRoutine) {
        StopCoroutine(_spinRoutine);
        _spinRoutine = {};
    }
    // The summed progress is only approximate, so the strip is set exactly to its end.
    SetStripX(_spin.endX);
    TickIfChanged();
    const int32_t n = ItemCount();
    // The prize is read from the card under the pointer, so what is granted matches what is seen.
    const int32_t win = GetNearestGlobalIndex();
    const int32_t local = n > 0 ? win % n : 0;
    _lastWinIndex = win;
    if (withBounce)
        PlayWinBounce(win);
    if (n > 0) {
        // A copy: a handler of OnResult may change the item list.
        const ItemData item = _items[static_cast<size_t>(local)];
        if (_debugLogs) {
            const std::string name = !item.name.empty() ? item.name
                                     : item.icon        ? item.icon->Name()
                                                        : engine::Format("Item#{0}", local);
            engine::Log(engine::Format("[Roulette] Result: global={0}, local={1}, item={2}, chance={3:0.##}%", win,
                                       local, name, item.displayPercent));
        }
        ResolveMaterialReward(item, local);
        OnResult.Raise(item);
    }
    // Cleared only after the reward and OnResult, so a handler can neither start another spin nor
    // close the panel through these methods.
    _spinning = false;
    UpdateAdsMask();
}

void HorizontalRoulette::ResolveMaterialReward(const ItemData& item, int32_t localIndex) {
    const int32_t id = RouletteOdds::MaterialIdOf(item, localIndex);
    // Ownership is recorded before the material is looked up, so the prize is kept even if it
    // cannot be put on the ragdoll.
    RagdollMaterialsStore::Instance().SetOwnedForCurrent(id, true);
    const RagdollMaterial* material = _materialsHolder ? _materialsHolder->GetById(id) : nullptr;
    if (_ragdollManager && material) {
        _ragdollManager->ApplyMaterial(material);
        return;
    }
    if (!_debugLogs)
        return;
    if (!_materialsHolder)
        engine::LogWarning(engine::Format("[Roulette] Material holder is not assigned, cannot apply material id={0}.", id));
    else if (!material)
        engine::LogWarning(engine::Format("[Roulette] Material holder has no entry for id={0}, unable to apply.", id));
    else
        engine::LogWarning(
            engine::Format("[Roulette] Ragdoll manager reference is missing, material id={0} was not applied.", id));
}

void HorizontalRoulette::PlayWinBounce(int32_t globalIndex) {
    if (globalIndex < 0 || static_cast<size_t>(globalIndex) >= _views.size() || !_views[globalIndex])
        return;
    // Ends an earlier bounce first, so the scale and position saved below are the card's resting
    // ones.
    CancelWinBounce();
    auto& card = static_cast<engine::RectTransform&>(_views[globalIndex]->gameObject().transform());
    _bounce.card = &card;
    _bounce.scale = card.localScale();
    _bounce.position = card.position();
    const engine::Vector2 centre = card.rect().center();
    _bounce.centre = card.TransformPoint({centre.x, centre.y, 0.0f});
    engine::Canvas* canvas = card.gameObject().GetComponent<engine::Canvas>();
    // A canvas added here stays on the card after the bounce; later bounces find and reuse it.
    if (!canvas)
        canvas = card.gameObject().AddComponent<engine::Canvas>();
    _bounce.canvas = canvas;
    // Saved before the changes below, for RestoreBounceSorting.
    _bounce.overrideSorting = canvas->overrideSorting();
    _bounce.sortingOrder = canvas->sortingOrder();
    _bounce.sortingLayer = canvas->sortingLayerID();
    _bounce.camera = canvas->worldCamera();
    // Takes layer and camera from the enclosing canvas, so the raised order counts within the same
    // layer.
    if (const engine::Canvas* above = canvas->parentCanvas()) {
        canvas->SetSortingLayerID(above->sortingLayerID());
        canvas->SetWorldCamera(above->worldCamera());
    }
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(_winBounceSortingOrder);
    if (_sfx && _winBounceClip)
        SoundManager::PlayEffectOnce(*_sfx, _winBounceClip);
    _bounce.routine = StartCoroutine(WinBounceRoutine());
}

// Scales relative to the saved scale, so calls do not build up. Scaling works around the pivot, so
// the card is then moved to bring its centre back: with a left-edge pivot and width 200, factor
// 1.15 moves the centre from 100 to 115, and the card shifts by -15.
void HorizontalRoulette::ApplyBounceScale(float factor) {
    engine::RectTransform* card = _bounce.card.Get();
    if (!card)
        return;
    card->SetLocalScale(_bounce.scale * factor);
    const engine::Vector2 centre = card->rect().center();
    const engine::Vector3 now = card->TransformPoint({centre.x, centre.y, 0.0f});
    card->SetPosition(card->position() + (_bounce.centre - now));
}

engine::Routine HorizontalRoulette::WinBounceRoutine() {
    // Half the time goes to growing and half to shrinking; the minimum keeps the divisor above
    // zero.
    const float half = std::max(_winBounceDuration, 0.05f) * 0.5f;
    const float peak = std::max(_winBounceScale, 1.0f);
    for (float t = 0.0f; t < half;) {
        if (!_bounce.card)
            break;
        t += engine::Time::UnscaledDeltaTime();
        const float u = std::clamp(t / half, 0.0f, 1.0f);
        const float rest = 1.0f - u;
        // Cubic ease-out: fast at first, slowing towards the peak. Halfway with peak 1.15 the
        // factor is 1 + 0.875 * 0.15, about 1.131.
        ApplyBounceScale(1.0f + (1.0f - rest * rest * rest) * (peak - 1.0f));
        co_await engine::NextFrame{};
    }
    ApplyBounceScale(peak);
    for (float t = 0.0f; t < half && _bounce.card;) {
        t += engine::Time::UnscaledDeltaTime();
        const float u = std::clamp(t / half, 0.0f, 1.0f);
        // Cubic ease-in back to 1, mirroring the rise.
        ApplyBounceScale(peak + u * u * u * (1.0f - peak));
        co_await engine::NextFrame{};
    }
    // Cleared so that CancelWinBounce, used here for the final restore, does not stop the running
    // coroutine.
    _bounce.routine = {};
    CancelWinBounce();
}

void HorizontalRoulette::RestoreBounceSorting() {
    if (engine::Canvas* canvas = _bounce.canvas.Get()) {
        canvas->SetOverrideSorting(_bounce.overrideSorting);
        canvas->SetSortingOrder(_bounce.sortingOrder);
        canvas->SetSortingLayerID(_bounce.sortingLayer);
        canvas->SetWorldCamera(_bounce.camera.Get());
    }
    _bounce.canvas = {};
}

// Serves both as the normal end and as an early stop. With no bounce active the handle and
// references are empty, so it does nothing.
void HorizontalRoulette::CancelWinBounce() {
    if (_bounce.routine) {
        StopCoroutine(_bounce.routine);
        _bounce.routine = {};
    }
    if (engine::RectTransform* card = _bounce.card.Get()) {
        card->SetLocalScale(_bounce.scale);
        card->SetPosition(_bounce.position);
    }
    RestoreBounceSorting();
    _bounce.card = {};
}

} // namespace Tumblewick
