#pragma once

#include "engine/core/Quaternion.h"

namespace engine {

// One frame's input for a CharacterController.
struct CharacterInputs {
    float moveAxisForward = 0.0f; // -1..1
    float moveAxisRight = 0.0f;   // -1..1
    Quaternion cameraRotation;    // movement is relative to where the camera looks
    bool jumpDown = false;        // a jump was asked for this frame
    bool crouchDown = false;
    bool crouchUp = false;
};

} // namespace engine
