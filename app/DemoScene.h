#pragma once

namespace app {

// The placeholder scene shown until the scene loader can open the hub: a lit cube on a plane, seen by a
// camera tagged "MainCamera", under a directional light with shadows.
void BuildDemoScene();

} // namespace app
