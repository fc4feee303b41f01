/*
 * Hands the engine the text keys under which designer data can set up navigation. Each
 * RegisterFields chains one Property call per key, pairing the key with a pointer to a setter, so
 * no component is touched here. RegisterNavTypes then makes the three component classes known by
 * name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Registration.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"

// Designer keys are the members' names as the classes spell them ("_agentRadius", "_areaMask"); every value
// goes through the public setter, so designer data gets the same checks as game code.
namespace engine {

// The key string is independent of the setter's name: a setter can be renamed freely, but changing
// a key orphans the data already written with it.
void NavMeshSurface::RegisterFields(FieldRegistry<NavMeshSurface>& r) {
    r.Property("_agentRadius", &NavMeshSurface::SetAgentRadius)
        .Property("_agentHeight", &NavMeshSurface::SetAgentHeight)
        .Property("_agentMaxSlope", &NavMeshSurface::SetAgentMaxSlope)
        .Property("_agentClimb", &NavMeshSurface::SetAgentClimb)
        .Property("_cellSize", &NavMeshSurface::SetCellSize)
        .Property("_cellHeight", &NavMeshSurface::SetCellHeight)
        .Property("_minRegionArea", &NavMeshSurface::SetMinRegionArea)
        .Property("_collectStaticColliders", &NavMeshSurface::SetCollectStaticColliders)
        .Property("_collectMeshes", &NavMeshSurface::SetCollectMeshes)
        .Property("_layerMask", &NavMeshSurface::SetLayerMask);
}

// The static collider bake reads these three settings for every collider it finds a modifier for.
void NavMeshModifier::RegisterFields(FieldRegistry<NavMeshModifier>& r) {
    r.Property("_walkable", &NavMeshModifier::SetWalkable)
        .Property("_area", &NavMeshModifier::SetArea)
        .Property("_ignoreFromBuild", &NavMeshModifier::SetIgnoreFromBuild);
}

// A new agent setting needs its own entry here before designer data can name it.
void NavMeshAgent::RegisterFields(FieldRegistry<NavMeshAgent>& r) {
    r.Property("_speed", &NavMeshAgent::SetSpeed)
        .Property("_angularSpeed", &NavMeshAgent::SetAngularSpeed)
        .Property("_acceleration", &NavMeshAgent::SetAcceleration)
        .Property("_stoppingDistance", &NavMeshAgent::SetStoppingDistance)
        .Property("_autoBraking", &NavMeshAgent::SetAutoBraking)
        .Property("_radius", &NavMeshAgent::SetRadius)
        .Property("_height", &NavMeshAgent::SetHeight)
        .Property("_baseOffset", &NavMeshAgent::SetBaseOffset)
        .Property("_areaMask", &NavMeshAgent::SetAreaMask)
        .Property("_updatePosition", &NavMeshAgent::SetUpdatePosition)
        .Property("_updateRotation", &NavMeshAgent::SetUpdateRotation)
        .Property("_isStopped", &NavMeshAgent::SetIsStopped);
}

// The quoted names are what data refers to, so they must stay the same even if a class is renamed.
void RegisterNavTypes() {
    RegisterComponent<NavMeshSurface>("NavMeshSurface");
    RegisterComponent<NavMeshModifier>("NavMeshModifier");
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
