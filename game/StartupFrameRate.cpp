/*
 * Puts one function on two load hooks; both runs set the same constant, so the order and number of
 * runs make no difference.
 */
#include "game/StartupFrameRate.h"

#include "engine/core/LoadHooks.h"
#include "engine/platform/Application.h"

namespace Tumblewick {

void StartupFrameRate::RegisterLoadHooks() {
    engine::LoadHooks::Add(engine::LoadTime::BeforeFirstScene, "StartupFrameRate", &StartupFrameRate::Apply);
    engine::LoadHooks::Add(engine::LoadTime::AfterFirstScene, "StartupFrameRate", &StartupFrameRate::Apply);
}

void StartupFrameRate::Apply() {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
}

} // namespace Tumblewick
