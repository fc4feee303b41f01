#pragma once

namespace engine {

// The built-in shapes, sized as the engine's designers expect: cube 1 x 1 x 1; sphere of diameter 1;
// capsule and cylinder 2 high with radius 0.5 along Y; plane 10 x 10 in XZ facing up; quad 1 x 1 in XY
// facing -Z (towards a camera that looks along +Z).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

} // namespace engine
