#include "engine/ui/RectMask2D.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::Awake() {
    if (!RectTransform::FromTransform(&transform()))
        LogError("RectMask2D on '" + Name() + "' needs a RectTransform.");
}

// Registers an enabled mask in its RectTransform's mask slot and removes it when disabled.
void RectMask2D::OnEnable() {
    if (auto* rt = RectTransform::FromTransform(&transform()))
        rt->_rectMask = this;
}

void RectMask2D::OnDisable() {
    // Clears the slot only if it still holds this mask, keeping another's registration.
    if (auto* rt = RectTransform::FromTransform(&transform()); rt && rt->_rectMask == this)
        rt->_rectMask = nullptr;
}

} // namespace engine
