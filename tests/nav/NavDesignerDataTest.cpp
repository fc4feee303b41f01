/*
 * Checks that values written in designer data arrive in the nav components built from it. A
 * fixture registers the nav types and runs a world on a stepped clock. One test hands a table to
 * the shared designer helpers, each row pairing a field's text value with the getter that must
 * return it; the other gives a key no component knows and expects the load to be refused.
 */
#include "tests/common/DesignerFieldTable.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

// Both tests need the nav types registered before a component can be built by its type name, so
// the constructor does it ahead of any test body.
class NavDesignerData : public ::testing::Test {
protected:
    NavDesignerData() {
        RegisterNavTypes();
        world.UseSteppedClock();
    }
    World world;
};

// Every value differs from the class's default, so a field that is not applied shows.
TEST_F(NavDesignerData, EveryFieldReachesTheBuiltComponent) {
    // A row holds the component's type name, the field's key, the value as text and a check on the
    // getter. The last two state the same value twice, as in "0.3" and 0.3f, so a change to one
    // needs the same change to the other. A new designer field needs a row here, with a value
    // other than its default.
    const std::vector<FieldCase> cases = {
        {"NavMeshSurface", "_agentRadius", "0.3", Reads(&NavMeshSurface::agentRadius, 0.3f)},
        {"NavMeshSurface", "_agentHeight", "1.5", Reads(&NavMeshSurface::agentHeight, 1.5f)},
        {"NavMeshSurface", "_agentMaxSlope", "30", Reads(&NavMeshSurface::agentMaxSlope, 30.0f)},
        {"NavMeshSurface", "_agentClimb", "0.25", Reads(&NavMeshSurface::agentClimb, 0.25f)},
        {"NavMeshSurface", "_cellSize", "0.2", Reads(&NavMeshSurface::cellSize, 0.2f)},
        {"NavMeshSurface", "_cellHeight", "0.05", Reads(&NavMeshSurface::cellHeight, 0.05f)},
        {"NavMeshSurface", "_minRegionArea", "4", Reads(&NavMeshSurface::minRegionArea, 4.0f)},
        {"NavMeshSurface", "_collectStaticColliders", "false", Reads(&NavMeshSurface::collectStaticColliders, false)},
        {"NavMeshSurface", "_collectMeshes", "false", Reads(&NavMeshSurface::collectMeshes, false)},
        {"NavMeshSurface", "_layerMask", "3", Reads(&NavMeshSurface::layerMask, 3)},
        {"NavMeshModifier", "_walkable", "false", Reads(&NavMeshModifier::walkable, false)},
        {"NavMeshModifier", "_area", "4", Reads(&NavMeshModifier::area, 4)},
        {"NavMeshModifier", "_ignoreFromBuild", "true", Reads(&NavMeshModifier::ignoreFromBuild, true)},
        {"NavMeshAgent", "_speed", "5", Reads(&NavMeshAgent::speed, 5.0f)},
        {"NavMeshAgent", "_angularSpeed", "360", Reads(&NavMeshAgent::angularSpeed, 360.0f)},
        {"NavMeshAgent", "_acceleration", "12", Reads(&NavMeshAgent::acceleration, 12.0f)},
        {"NavMeshAgent", "_stoppingDistance", "0.5", Reads(&NavMeshAgent::stoppingDistance, 0.5f)},
        {"NavMeshAgent", "_autoBraking", "false", Reads(&NavMeshAgent::autoBraking, false)},
        {"NavMeshAgent", "_radius", "0.25", Reads(&NavMeshAgent::radius, 0.25f)},
        {"NavMeshAgent", "_height", "1.75", Reads(&NavMeshAgent::height, 1.75f)},
        {"NavMeshAgent", "_baseOffset", "0.1", Reads(&NavMeshAgent::baseOffset, 0.1f)},
        {"NavMeshAgent", "_areaMask", "5", Reads(&NavMeshAgent::areaMask, 5)},
        {"NavMeshAgent", "_updatePosition", "false", Reads(&NavMeshAgent::updatePosition, false)},
        {"NavMeshAgent", "_updateRotation", "false", Reads(&NavMeshAgent::updateRotation, false)},
        {"NavMeshAgent", "_isStopped", "true", Reads(&NavMeshAgent::isStopped, true)},
    };
    // The type names listed here are those that appear in the first column, so a row for another
    // component type means extending this list too.
    designer_test::ExpectTableHolds(cases, {"NavMeshSurface", "NavMeshModifier", "NavMeshAgent"});
}

// The key lacks one e of "_speed"; the last string of the row is the text the error must contain,
// so whoever wrote the data can find the bad key.
TEST_F(NavDesignerData, AMisspelledFieldIsAnErrorNamingIt) {
    designer_test::ExpectLoadRefused({{"NavMeshAgent", R"({"_sped": 2})", "_sped"}}, "Walker");
}

} // namespace
