#pragma once

namespace engine {

// A joint limit: metres for linear limits, degrees for angular ones.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

} // namespace engine
