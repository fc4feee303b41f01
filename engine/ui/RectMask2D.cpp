/*
 * Registers the mask on its object's RectTransform while enabled, and marks the UI drawing dirty
 * whenever the mask appears, goes away or changes size.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void RectMask2D::Awake() {
    if (!RectTransform::FromTransform(&transform()))
        LogError("RectMask2D on '" + Name() + "' needs a RectTransform.");
}

void RectMask2D::OnEnable() {
    if (auto* rt = RectTransform::FromTransform(&transform()))
        rt->_rectMask = this;
    UISystem::MarkDrawDirty(*this);
}

void RectMask2D::OnDisable() {
    // Clears the slot only if it still holds this mask, so another mask registered since then
    // stays in place.
    if (auto* rt = RectTransform::FromTransform(&transform()); rt && rt->_rectMask == this)
        rt->_rectMask = nullptr;
    UISystem::MarkDrawDirty(*this);
}

void RectMask2D::OnRectTransformDimensionsChange() {
    UISystem::MarkDrawDirty(*this);
}

} // namespace engine
