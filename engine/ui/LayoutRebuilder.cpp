#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

template <typename T>
bool HasParticipating(const RectTransform& rect) {
    for (const auto& c : rect.gameObject().Components())
        if (dynamic_cast<const T*>(c.get()) && LayoutUtility::Participates(*c))
            return true;
    return false;
}

enum class Pass { InputHorizontal, SetHorizontal, InputVertical, SetVertical };

void PerformCalculation(RectTransform& rect, Pass pass) {
    if (!HasParticipating<ILayoutElement>(rect))
        return;
    // Children first: a group's inputs are made of its children's.
    for (Transform* child : rect.Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->gameObject().activeSelf())
            PerformCalculation(*rt, pass);
    const auto& components = rect.gameObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* element = dynamic_cast<ILayoutElement*>(components[i].get());
        if (!element || !LayoutUtility::Participates(*components[i]))
            continue;
        if (pass == Pass::InputHorizontal)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void RunController(ILayoutController& controller, Pass pass) {
    if (pass == Pass::SetHorizontal)
        controller.SetLayoutHorizontal();
    else
        controller.SetLayoutVertical();
}

void PerformControl(RectTransform& rect, Pass pass) {
    if (!HasParticipating<ILayoutController>(rect))
        return;
    const auto& components = rect.gameObject().Components();
    // Self controllers (fitters) size the rect before its group arranges the children inside it.
    for (size_t i = 0; i < components.size(); ++i) {
        auto* controller = dynamic_cast<ILayoutSelfController*>(components[i].get());
        if (controller && LayoutUtility::Participates(*components[i]))
            RunController(*controller, pass);
    }
    for (size_t i = 0; i < components.size(); ++i) {
        auto* controller = dynamic_cast<ILayoutController*>(components[i].get());
        if (controller && !dynamic_cast<ILayoutSelfController*>(components[i].get()) &&
            LayoutUtility::Participates(*components[i]))
            RunController(*controller, pass);
    }
    for (Transform* child : rect.Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->gameObject().activeSelf())
            PerformControl(*rt, pass);
}

} // namespace

bool LayoutRebuilder::HasLayoutGroup(const RectTransform& rect) { return HasParticipating<ILayoutGroup>(rect); }

bool LayoutRebuilder::HasLayoutController(const RectTransform& rect) {
    return HasParticipating<ILayoutController>(rect);
}

RectTransform* LayoutRebuilder::FindLayoutRoot(RectTransform& rect) {
    RectTransform* root = &rect;
    while (RectTransform* parent = root->parentRect()) {
        if (parent->IsDestroyed() || !HasLayoutGroup(*parent))
            break;
        root = parent;
    }
    if (root == &rect && !HasLayoutController(rect))
        return nullptr;
    return root;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (rect.IsDestroyed())
        return;
    if (RectTransform* root = FindLayoutRoot(rect))
        UISystem::Of(rect.gameObject().world()).QueueLayoutRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (rect.IsDestroyed())
        return;
    PerformCalculation(rect, Pass::InputHorizontal);
    PerformControl(rect, Pass::SetHorizontal);
    PerformCalculation(rect, Pass::InputVertical);
    PerformControl(rect, Pass::SetVertical);
}

} // namespace engine
