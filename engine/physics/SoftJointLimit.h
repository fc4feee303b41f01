#pragma once

namespace engine {

template <typename T>
class FieldRegistry;

// A joint limit: metres for linear limits, degrees for angular ones.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;

    // Designer data keys are the member names (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<SoftJointLimit>& r);
};

} // namespace engine
