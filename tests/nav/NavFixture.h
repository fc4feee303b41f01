#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

namespace navtest {

// A fixed triangle soup registered as a bake source.
struct SoupSource final : engine::NavGeometrySource {
    engine::NavGeometry geometry;
    void AppendNavGeometry(engine::NavGeometry& out) const override { out.Append(geometry); }
};

// Flat walkable floor of size x size metres centred at the origin, top at y = 0 (a thin slab, so its top
// surface is where agents stand).
inline void AddFloor(engine::NavGeometry& g, float size, engine::Vector3 center = {}, int area = 0) {
    g.AddBox(center + engine::Vector3{0.0f, -0.1f, 0.0f}, {size, 0.2f, size}, engine::Quaternion::Identity(), true,
             area);
}

// A World with a stepped clock, one soup source and the nav system.
class NavWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseSteppedClock();
        nav = &world.GetOrAddSystem<engine::NavMeshSystem>();
        nav->AddGeometrySource(&source);
    }
    void TearDown() override { nav->RemoveGeometrySource(&source); }

    bool Bake() { return nav->Bake(settings); }

    engine::NavMeshAgent* SpawnAgent(engine::Vector3 at, const char* name = "Walker") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }

    engine::World world;
    engine::NavMeshSystem* nav = nullptr;
    SoupSource source;
    engine::NavMeshBuildSettings settings;
};

} // namespace navtest
