#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Tumblewick {

class AdsManager;
class FractureHandler;
class GameTryInfoRender;
class MultiEventButton;
class RagdollActor;

// The AFK mode: while on, every committed run of the active ragdoll is paid at once without the results
// screen, costs one of the progress record's AfkTries, shows its payout on the reward feed for
// _pauseAfterPayoutSeconds of real time, and sends the ragdoll back to _afkSpawnPoint. With no tries left the
// button offers a rewarded ad that refills 10. Off at every enable, off again when the tries run out. Tells
// the run flow through GameFlowManager's AFK query while enabled. Main thread only.
class AFKManager : public engine::Component {
public:
    static constexpr int32_t kRefillTries = 10;
    static constexpr const char* RefillPlacement = "afk_refill";

    [[nodiscard]] bool IsActive() const { return _afkActive; }
    [[nodiscard]] bool PayoutInProgress() const { return _payoutInProgress; }
    [[nodiscard]] RagdollActor* FollowedActor() const { return _actor.Get(); }
    [[nodiscard]] FractureHandler* FollowedFractureHandler() const { return _fracture.Get(); }
    [[nodiscard]] engine::Transform* SavedRespawnPoint() const { return _savedRespawnPoint.Get(); }

    // The AFK button's press.
    void ToggleAfk();
    // Offered for scene data; does nothing.
    void OnRunEnded() {}
    void RefreshButton();

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<AFKManager>& r);

    engine::Ref<engine::Transform> _afkSpawnPoint;
    engine::Ref<GameTryInfoRender> _tryInfoRender;
    engine::Ref<AdsManager> _adsManager;
    float _pauseAfterPayoutSeconds = 1.0f;
    bool _debugLogs = false;
    engine::Ref<MultiEventButton> _afkButton;
    engine::Ref<engine::Image> _afkButtonImage;
    engine::Ref<engine::Text> _afkCounterText;
    engine::Ref<engine::GameObject> _rewardIcon;
    engine::Color _availableColor{60.0f / 255.0f, 211.0f / 255.0f, 60.0f / 255.0f, 1.0f};
    engine::Color _activeColor{224.0f / 255.0f, 60.0f / 255.0f, 60.0f / 255.0f, 1.0f};
    engine::Color _lockedColor{224.0f / 255.0f, 60.0f / 255.0f, 60.0f / 255.0f, 1.0f};

private:
    void OnActiveRagdollActorChanged(RagdollActor* actor);
    void Follow(RagdollActor* actor);
    void Unfollow();
    [[nodiscard]] FractureHandler* ResolveFractureHandler(RagdollActor& actor) const;
    void OnBeforeSessionCommit(int32_t total);
    void OnRespawnTriggered();
    void OnRespawnCompleted();
    void OnRefillAnswered(bool rewarded);
    void RememberRespawnPoint();
    void SwapInAfkSpawnPoint();
    // Uses one try and writes the progress record; false without the save layer.
    bool UseTry();
    void EndCheck();
    engine::Routine ProcessPayoutAndContinue(int32_t total);
    engine::Routine FallbackPayoutAfterFrame();
    engine::Routine ShowPayoutThenCheckEnd(int32_t amount);
    void DebugLog(const std::string& line) const;

    engine::Ref<RagdollActor> _actor;
    engine::Ref<FractureHandler> _fracture;
    bool _afkActive = false;
    bool _payoutInProgress = false;
    engine::Ref<engine::Transform> _savedRespawnPoint;
};

} // namespace Tumblewick
