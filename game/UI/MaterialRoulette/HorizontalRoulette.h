#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/RagDoll/Materials/MaterialColorsByTier.h"
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"
#include "game/UI/MaterialRoulette/RouletteItemData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Canvas;
class GameObject;
class MethodTable;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine

namespace Tumblewick {

class RagdollManager;
class RagdollMaterialsHolder;
class RouletteItemView;

// The material roulette panel: a strip of cards (several copies of the item list end to end) scrolls
// under a fixed pointer and stops on the rolled item, whose material the current ragdoll then owns and
// wears. A spin costs the full price, or half after a rewarded ad. Works on unscaled time.
class HorizontalRoulette : public engine::Component {
public:
    using ItemData = RouletteItemData;
    static constexpr const char* HalfSpinRewardPlacement = "material_roulette_half_spin";

    // Raised after each spin's reward with the won item.
    engine::Event<const ItemData&> OnResult;

    // Takes a copy of the list. While active: shuffles it, refreshes the cards (rebuilding the strip when
    // the number of items changed) and puts the initial card under the pointer.
    void SetItems(const std::vector<ItemData>& items);
    // Writes both labels and keeps the prices until the next refresh (each spin press and each opening).
    void SetPrices(int32_t fullPrice, int32_t halfPrice);
    void StartSpinFull();
    void StartSpinAds();
    void ClosePanel();

    [[nodiscard]] const std::vector<ItemData>& Items() const { return _items; }
    [[nodiscard]] const std::vector<engine::Ref<RouletteItemView>>& Views() const { return _views; }
    [[nodiscard]] int32_t CopiesRuntime() const { return _copiesRuntime; }
    [[nodiscard]] bool IsSpinning() const { return _spinning; }
    [[nodiscard]] bool IsAwaitingRewardedAd() const { return _awaitingRewardedAd; }
    [[nodiscard]] int32_t LatestFullCost() const { return _latestFullCost; }
    [[nodiscard]] int32_t LatestHalfCost() const { return _latestHalfCost; }
    // The card whose centre is horizontally nearest the pointer (ties to the lower index); 0 without cards.
    [[nodiscard]] int32_t GetNearestGlobalIndex() const;
    // Rolls a local index by the odds (the engine's shared generator).
    [[nodiscard]] int32_t RollWeightedIndex();
    // The card of the last landing that is being (or was) bounced; -1 before any.
    [[nodiscard]] int32_t LastWinIndex() const { return _lastWinIndex; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<HorizontalRoulette>& r);

    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
    engine::Ref<RagdollManager> _ragdollManager;
    engine::AssetRef<MaterialRouletteConfig> _config;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _viewport;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::RectTransform> _pointer;
    engine::AssetRef<engine::JsonTemplate> _itemTemplate;
    engine::Ref<engine::Button> _spinButton;
    engine::Ref<engine::Button> _spinAdsButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _fullPriceText;
    engine::Ref<engine::Text> _halfPriceText;
    engine::Ref<engine::GameObject> _paidMask;
    engine::Ref<engine::GameObject> _adsMask;
    engine::Ref<engine::AudioSource> _sfx;
    std::shared_ptr<engine::AudioClip> _tickClip;
    engine::AssetRef<MaterialColorsByTier> _colorsByTier;
    engine::Color _defaultCardColor = engine::Color(1, 1, 1, 1);
    int32_t _fullRotations = 3;
    float _spinDuration = 5.0f;
    std::vector<ItemData> _items;
    int32_t _copies = 3;
    int32_t _initialLocalIndex = 4;
    bool _playTick = true;
    float _winBounceScale = 1.15f;
    float _winBounceDuration = 0.6f;
    int32_t _winBounceSortingOrder = 100;
    std::shared_ptr<engine::AudioClip> _winBounceClip;
    bool _adaptCardToViewport = true;
    float _adaptViewportPadding = 24.0f;
    float _minAdaptiveScale = 0.55f;
    float _adaptVerticalFill = 0.92f;
    bool _debugLogs = false;

private:
    struct Spin {
        int32_t targetLocalIndex = 0;
        float startX = 0.0f;
        float endX = 0.0f;
        float totalTime = 0.0f;
        int32_t lastTickIndex = 0;
        float profileIntegral = 1.0f;
        float elapsed = 0.0f;
        float accumulatedProgress = 0.0f;
    };
    struct Bounce {
        engine::Ref<engine::RectTransform> card;
        engine::Vector3 scale;
        engine::Vector3 position;
        engine::Vector3 centre;
        engine::Ref<engine::Canvas> canvas;
        bool overrideSorting = false;
        int sortingOrder = 0;
        int sortingLayer = 0;
        engine::Ref<engine::Component> camera;
        engine::RoutineHandle routine;
    };

    // Strip (HorizontalRoulette.cpp).
    void ShuffleItemsInPlace();
    void NormalizeWeights();
    void EnsureCopiesRuntime();
    void BuildStrip();
    void DestroyCards();
    void RefreshStripVisual();
    void PlaceToInitialCard();
    void ApplyAdaptiveCardSizing();
    void RecenterToNearestCard();
    void ScheduleAdaptiveSizing();
    void DropAdaptiveSizing();
    void OnBeforeRender();
    [[nodiscard]] engine::Color ResolveItemColor(const ItemData& item, int32_t localIndex) const;
    [[nodiscard]] float CardWidth() const;
    [[nodiscard]] float Pitch() const;
    [[nodiscard]] float CardCentreX(int32_t globalIndex) const;
    [[nodiscard]] engine::Vector3 PointerWorld() const;
    [[nodiscard]] float PointerXInContent() const;
    [[nodiscard]] float StripX() const;
    void SetStripX(float x);
    [[nodiscard]] int32_t ItemCount() const { return static_cast<int32_t>(_items.size()); }

    // Prices and controls (HorizontalRoulette.cpp).
    void ComputeCurrentCosts(int32_t& full, int32_t& half) const;
    void RefreshPriceTexts();
    void UpdateAdsMask();
    void SubscribeMoneyEvents(bool subscribe);
    void OnMoneyChanged(int64_t money);
    void BindControls(bool bind);

    // Spin and reward (HorizontalRouletteSpin.cpp).
    void OnHalfSpinRewardClosed(uint64_t request, bool success);
    void BeginSpin(int32_t targetLocalIndex);
    int32_t NormalizeToPlayableBand(int32_t globalIndex);
    engine::Routine SpinRoutine();
    void StepSpin(float frameTime);
    void TickIfChanged();
    void Land(bool withBounce);
    void ResolveMaterialReward(const ItemData& item, int32_t localIndex);
    void PlayWinBounce(int32_t globalIndex);
    engine::Routine WinBounceRoutine();
    void ApplyBounceScale(float factor);
    void RestoreBounceSorting();
    void CancelWinBounce();

    std::vector<engine::Ref<RouletteItemView>> _views;
    float _spacing = 0.0f;
    float _padLeft = 0.0f;
    float _cardW = 0.0f;
    float _cardH = 0.0f;
    float _cardWidthRuntime = 0.0f;
    float _cardHeightRuntime = 0.0f;
    float _spacingRuntime = 0.0f;
    int32_t _copiesRuntime = 3;
    bool _built = false;
    int32_t _builtItemCount = 0;
    bool _spinning = false;
    bool _awaitingRewardedAd = false;
    uint64_t _adRequest = 0;
    int32_t _pendingHalfSpinCost = 0;
    float _totalPercent = 0.0f;
    bool _inputAsPercent = false;
    int32_t _latestFullCost = 0;
    int32_t _latestHalfCost = 0;
    bool _moneySubscribed = false;
    bool _adaptiveSizingScheduled = false;
    bool _controlsBound = false;
    int32_t _lastWinIndex = -1;
    Spin _spin;
    engine::RoutineHandle _spinRoutine;
    Bounce _bounce;
};

} // namespace Tumblewick
