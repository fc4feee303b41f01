#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace Tumblewick {

// The timed life of a UI item: fully shown for its lifetime, then faded out through its object's canvas
// group, then Expired, then destroyed or hidden. Every enable starts a fresh life, so a pooled item shown
// again lives again. Runs on real time by default, so items keep fading while the game is paused.
class UIItemLifetime : public engine::Component {
public:
    // The item itself, raised once the fade has ended, before it is destroyed or hidden.
    engine::Event<UIItemLifetime*> Expired;

    // A running life reads the fields as it goes, so a new setting applies to it at once.
    void Configure(float lifetime, float fadeDuration, bool destroyOnExpire, bool useUnscaledTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<UIItemLifetime>& r) {
        r.Field("_lifetime", &UIItemLifetime::_lifetime)
            .Field("_fadeDuration", &UIItemLifetime::_fadeDuration)
            .Field("_useUnscaledTime", &UIItemLifetime::_useUnscaledTime)
            .Field("_destroyOnExpire", &UIItemLifetime::_destroyOnExpire);
    }

    float _lifetime = 1.5f;
    float _fadeDuration = 0.3f;
    bool _useUnscaledTime = true;
    bool _destroyOnExpire = true;

private:
    engine::Routine LifeRoutine();
    [[nodiscard]] float FrameTime() const;
    void SetOpacity(float alpha);

    engine::Ref<engine::CanvasGroup> _group;
    engine::RoutineHandle _life;
};

} // namespace Tumblewick
