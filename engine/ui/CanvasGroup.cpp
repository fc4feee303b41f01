/*
 * Links an enabled group to its rect and answers what the groups at and above a transform add up
 * to. The three static queries share one upward walk and differ in what they gather and when they
 * stop; no result is cached between calls.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

template <typename Fn>
void ForEachGroup(const Transform& transform, Fn&& fn) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        const auto* rt = RectTransform::FromTransform(t);
        const CanvasGroup* group = rt ? rt->canvasGroupHere() : nullptr;
        if (!group)
            continue;
        // The flag is tested after the call, so a group that ignores its parents still counts
        // itself and only cuts off those above.
        if (!fn(*group) || group->ignoreParentGroups())
            return;
    }
}

} // namespace

void CanvasGroup::Awake() {
    if (!RectTransform::FromTransform(&transform()))
        LogError("CanvasGroup on '" + Name() + "' needs a RectTransform.");
}

void CanvasGroup::OnEnable() {
    if (auto* rt = RectTransform::FromTransform(&transform()))
        rt->_canvasGroup = this;
    UISystem::MarkDrawDirty(*this);
}

void CanvasGroup::OnDisable() {
    // Leaves the link alone if another group has since taken it.
    if (auto* rt = RectTransform::FromTransform(&transform()); rt && rt->_canvasGroup == this)
        rt->_canvasGroup = nullptr;
    UISystem::MarkDrawDirty(*this);
}

void CanvasGroup::SetAlpha(float alpha) {
    const float clamped = Mathf::Clamp01(alpha);
    if (clamped == _alpha)
        return;
    _alpha = clamped;
    UISystem::MarkDrawDirty(*this);
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    _ignoreParentGroups = value;
    UISystem::MarkDrawDirty(*this);
}

// Groups of 0.5 and 0.8 on the way up give 0.4; if the lower one, 0.5, ignores its parents, the
// result is 0.5. With no group it is 1.
float CanvasGroup::AlphaAt(const Transform& transform) {
    float alpha = 1.0f;
    ForEachGroup(transform, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

// The first group that refuses ends the walk, as no group above could allow it again.
bool CanvasGroup::InteractableAt(const Transform& transform) {
    bool allowed = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) {
        allowed = g.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& transform) {
    bool allowed = true;
    ForEachGroup(transform, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

} // namespace engine
