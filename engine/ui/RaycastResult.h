#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class Graphic;

// One UI element under a screen point. Higher slot (canvas sorting) is drawn later, then higher depth.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Index of the canvas slot in draw order, and of the graphic in draw order across all slots.
    int slot = -1;
    int depth = -1;
    Vector2 screenPosition;

    [[nodiscard]] bool isValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult(); }
};

} // namespace engine
