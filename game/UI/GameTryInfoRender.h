#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <deque>

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace Tumblewick {

class FractureHandler;
class FractureInfoRender;
class UIItemLifetime;

// The in-run reward feed: a chip per rewarded fracture in rows of chips that arrive close together, and
// the run's total. Clears and hides itself when the run is committed or scoring stops. Chips fade out on
// real time and go back to a pool. Main thread only.
class GameTryInfoRender : public engine::Component {
public:
    // Moves the feed's subscriptions to another run scoring (or none); clears the rows. The roster calls
    // it on every ragdoll switch and the feed remembers the last handler it was given.
    void SetFractureHandler(FractureHandler* handler);
    [[nodiscard]] FractureHandler* CurrentHandler() const;

    // Shows "$ <amount>" on the total label, and the feed, for `seconds` of real time (at least until the next
    // frame), then "$ 0" and the former visibility, unless a reward of a new run has taken the label
    // meanwhile. Run it with StartCoroutine and wait for its handle. A commit heard in the frame the display
    // started leaves the label and the feed's visibility to the display.
    engine::Routine ShowAfkPayout(int32_t amount, float seconds);

    [[nodiscard]] size_t PooledCount() const { return _pool.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<GameTryInfoRender>& r);

    engine::Ref<engine::GameObject> _root;
    engine::Ref<FractureHandler> _fractureHandler;
    engine::Ref<engine::Text> _sessionTotalText;
    engine::Ref<engine::RectTransform> _rowsContainer;
    engine::AssetRef<engine::JsonTemplate> _rowTemplate;
    engine::AssetRef<engine::JsonTemplate> _chipTemplate;
    float _itemLifetime = 1.5f;
    float _itemFadeDuration = 0.3f;
    bool _poolItems = true;
    int32_t _poolPrewarm = 16;
    int32_t _maxPerRow = 3;
    float _rowTimeWindow = 0.5f;
    bool _debugLogs = false;

private:
    void Follow(FractureHandler* handler);
    void SetVisible(bool visible);
    void SetTotalText(const std::string& text);
    void OnIntermediateRewardAdded(BoneType type, int32_t reward, int32_t runTotal);
    void OnSessionCommitted(int32_t total);
    void OnScoringEnabledChanged(bool on);
    void OnItemExpired(UIItemLifetime* item);
    void EnsureRow();
    [[nodiscard]] FractureInfoRender* TakeChip();
    [[nodiscard]] FractureInfoRender* MakeChip(engine::Transform* parent);
    void Prewarm();
    void ClearRows();
    engine::Routine CleanupEmptyRowsRoutine();
    [[nodiscard]] bool AfkDisplayStartedThisFrame() const;

    engine::Ref<engine::RectTransform> _currentRow;
    int32_t _itemsInCurrentRow = 0;
    float _rowStartTime = 0.0f;
    bool _currentVisible = false;
    engine::Ref<FractureHandler> _currentHandler;
    // The handler the roster gave last; followed again on enable when no designer handler is set.
    engine::Ref<FractureHandler> _givenHandler;
    std::deque<engine::Ref<FractureInfoRender>> _pool;
    int32_t _afkDisplays = 0;
    int64_t _afkDisplayFrame = -1;
};

} // namespace Tumblewick
