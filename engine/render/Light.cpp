/*
 * Registers a light with its world's RenderSystem on enable, unregisters it on disable or
 * destruction, and keeps shadow strength within 0 to 1.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Covers destruction while _system is still set.
Light::~Light() {
    if (_system)
        _system->Unregister(*this);
}

void Light::SetShadowStrength(float strength) {
    _shadowStrength = Mathf::Clamp01(strength);
}

void Light::OnEnable() {
    if (!_system)
        gameObject().world().GetOrAddSystem<RenderSystem>().Register(*this);
}

void Light::OnDisable() {
    if (_system)
        _system->Unregister(*this);
}

} // namespace engine
