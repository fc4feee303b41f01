#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
} // namespace

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(Vector3 gravity) { Current().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Current().SetQueriesHitTriggers(hit); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Current().GetIgnoreLayerCollision(layer1, layer2); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

} // namespace engine
