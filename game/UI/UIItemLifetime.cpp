/*
 * Runs a UI item's life as a coroutine that OnEnable starts and OnDisable stops: wait, fade, raise
 * Expired, then destroy or deactivate the object. Awake finds or adds the canvas group that the
 * fade writes to.
 */
#include "game/UI/UIItemLifetime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace Tumblewick {

void UIItemLifetime::Configure(float lifetime, float fadeDuration, bool destroyOnExpire,
                               bool useUnscaledTime) {
    _lifetime = lifetime;
    _fadeDuration = fadeDuration;
    _destroyOnExpire = destroyOnExpire;
    _useUnscaledTime = useUnscaledTime;
}

void UIItemLifetime::Awake() {
    _group = GetComponent<engine::CanvasGroup>();
    if (!_group)
        _group = gameObject().AddComponent<engine::CanvasGroup>();
}

void UIItemLifetime::SetOpacity(float alpha) {
    if (_group)
        _group->SetAlpha(alpha);
}

void UIItemLifetime::OnEnable() {
    SetOpacity(1.0f);
    _life = StartCoroutine(LifeRoutine());
}

void UIItemLifetime::OnDisable() {
    StopCoroutine(_life);
    _life = {};
    SetOpacity(1.0f);
}

float UIItemLifetime::FrameTime() const {
    return _useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

engine::Routine UIItemLifetime::LifeRoutine() {
    float t = 0.0f;
    while (t < _lifetime) {
        co_await engine::NextFrame{};
        t += FrameTime();
    }
    float f = 0.0f;
    // The 0.001 floor keeps a zero fade from dividing by zero. With a fade of 0.3, f at 0.15 gives
    // opacity 0.5.
    while (f < std::max(_fadeDuration, 0.001f)) {
        co_await engine::NextFrame{};
        f += FrameTime();
        SetOpacity(1.0f - engine::Mathf::Clamp01(f / std::max(_fadeDuration, 0.001f)));
    }
    // Cleared first, so a handler that disables the item does not stop the routine it is being
    // called from.
    _life = {};
    Expired.Raise(this);
    // A handler may have destroyed the item.
    if (IsDestroyed())
        co_return;
    if (_destroyOnExpire)
        engine::Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}

} // namespace Tumblewick
