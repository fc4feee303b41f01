#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

using Entry = LayoutComponents::Entry;
using Filter = bool (*)(const Entry&);

bool IsElement(const Entry& e) { return e.element != nullptr; }
bool IsController(const Entry& e) { return e.controller != nullptr; }
bool IsGroup(const Entry& e) { return e.group; }

bool HasParticipating(const RectTransform& rect, Filter filter) {
    for (const Entry& e : rect.layoutComponents().entries())
        if (filter(e) && e.Participates())
            return true;
    return false;
}

enum class Pass { InputHorizontal, SetHorizontal, InputVertical, SetVertical };

// What takes part is copied before any of it runs: layout callbacks reach game code (size notices), which
// may add components and so refresh the object's list. An object never has more than a handful; should
// one have more, the rest run from the list as it is then.
constexpr size_t kGathered = 8;

// What a pass needs of an entry; left uninitialised in the array, only the first `count` are written.
struct Picked {
    ILayoutElement* element;
    ILayoutController* controller;
    bool selfController;
};

struct Gathered {
    Picked items[kGathered];
    size_t count = 0;
    bool overflow = false;
};

Picked Pick(const Entry& e) { return {e.element, e.controller, e.selfController}; }

void Gather(const RectTransform& rect, Filter filter, Gathered& out) {
    for (const Entry& e : rect.layoutComponents().entries()) {
        if (!filter(e) || !e.Participates())
            continue;
        if (out.count == kGathered) {
            out.overflow = true;
            return;
        }
        out.items[out.count++] = Pick(e);
    }
}

template <typename Fn>
void ForEachGathered(const RectTransform& rect, Filter filter, const Gathered& gathered, Fn&& fn) {
    for (size_t i = 0; i < gathered.count; ++i)
        fn(gathered.items[i]);
    if (!gathered.overflow)
        return;
    size_t seen = 0;
    // Index loop over a fresh look each step: `fn` may change the object's components.
    for (size_t i = 0; i < rect.layoutComponents().entries().size(); ++i) {
        const Entry& e = rect.layoutComponents().entries()[i];
        if (filter(e) && e.Participates() && seen++ >= kGathered)
            fn(Pick(e));
    }
}

RectTransform* LaidOutChild(Transform* child) {
    RectTransform* rt = RectTransform::FromTransform(child);
    return rt && rt->gameObject().activeSelf() ? rt : nullptr;
}

void PerformCalculation(RectTransform& rect, Pass pass) {
    Gathered elements;
    Gather(rect, IsElement, elements);
    if (elements.count == 0)
        return;
    // Children first: a group's inputs are made of its children's.
    for (Transform* child : rect.Children())
        if (RectTransform* rt = LaidOutChild(child))
            PerformCalculation(*rt, pass);
    ForEachGathered(rect, IsElement, elements, [pass](const Picked& e) {
        if (pass == Pass::InputHorizontal)
            e.element->CalculateLayoutInputHorizontal();
        else
            e.element->CalculateLayoutInputVertical();
    });
}

void PerformControl(RectTransform& rect, Pass pass) {
    Gathered controllers;
    Gather(rect, IsController, controllers);
    if (controllers.count == 0)
        return;
    // Self controllers (fitters) size the rect before its group arranges the children inside it.
    for (int selfFirst = 1; selfFirst >= 0; --selfFirst)
        ForEachGathered(rect, IsController, controllers, [&](const Picked& e) {
            if (e.selfController != (selfFirst == 1))
                return;
            if (pass == Pass::SetHorizontal)
                e.controller->SetLayoutHorizontal();
            else
                e.controller->SetLayoutVertical();
        });
    for (Transform* child : rect.Children())
        if (RectTransform* rt = LaidOutChild(child))
            PerformControl(*rt, pass);
}

} // namespace

bool LayoutRebuilder::HasLayoutGroup(const RectTransform& rect) { return HasParticipating(rect, IsGroup); }

bool LayoutRebuilder::HasLayoutController(const RectTransform& rect) { return HasParticipating(rect, IsController); }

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
    // A destroyed element still sits under its parent until memory is released; the layout around it must
    // close the gap, so the rebuild starts from that parent.
    RectTransform* from = &rect;
    if (rect.IsDestroyed()) {
        from = rect.parentRect();
        if (!from || from->IsDestroyed())
            return;
    }
    if (RectTransform* root = FindLayoutRoot(*from))
        UISystem::Of(from->gameObject().world()).QueueLayoutRebuild(*root);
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
