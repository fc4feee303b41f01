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

// One scan of an object's components per pass: what takes part is gathered first, then children are
// visited and the gathered ones run. An object never has more than a handful; should one have more, the
// rest run from a second scan.
constexpr size_t kGathered = 8;

template <typename T>
size_t Gather(RectTransform& rect, T* (&out)[kGathered], bool& overflow) {
    size_t n = 0;
    overflow = false;
    for (const auto& c : rect.gameObject().Components()) {
        auto* t = dynamic_cast<T*>(c.get());
        if (!t || !LayoutUtility::Participates(*c))
            continue;
        if (n == kGathered) {
            overflow = true;
            break;
        }
        out[n++] = t;
    }
    return n;
}

// The ones past the first kGathered, for the rare overflow.
template <typename T, typename Fn>
void ForEachBeyondGathered(RectTransform& rect, Fn&& fn) {
    size_t seen = 0;
    for (const auto& c : rect.gameObject().Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && LayoutUtility::Participates(*c) && seen++ >= kGathered)
            fn(*t);
}

void PerformCalculation(RectTransform& rect, Pass pass) {
    ILayoutElement* elements[kGathered];
    bool overflow = false;
    const size_t count = Gather(rect, elements, overflow);
    if (count == 0)
        return;
    // Children first: a group's inputs are made of its children's.
    for (Transform* child : rect.Children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->gameObject().activeSelf())
            PerformCalculation(*rt, pass);
    auto run = [pass](ILayoutElement& e) {
        if (pass == Pass::InputHorizontal)
            e.CalculateLayoutInputHorizontal();
        else
            e.CalculateLayoutInputVertical();
    };
    for (size_t i = 0; i < count; ++i)
        run(*elements[i]);
    if (overflow)
        ForEachBeyondGathered<ILayoutElement>(rect, run);
}

void RunController(ILayoutController& controller, Pass pass) {
    if (pass == Pass::SetHorizontal)
        controller.SetLayoutHorizontal();
    else
        controller.SetLayoutVertical();
}

void PerformControl(RectTransform& rect, Pass pass) {
    ILayoutController* controllers[kGathered];
    bool overflow = false;
    const size_t count = Gather(rect, controllers, overflow);
    if (count == 0)
        return;
    // Self controllers (fitters) size the rect before its group arranges the children inside it.
    for (int selfFirst = 1; selfFirst >= 0; --selfFirst) {
        auto run = [&](ILayoutController& c) {
            if ((dynamic_cast<ILayoutSelfController*>(&c) != nullptr) == (selfFirst == 1))
                RunController(c, pass);
        };
        for (size_t i = 0; i < count; ++i)
            run(*controllers[i]);
        if (overflow)
            ForEachBeyondGathered<ILayoutController>(rect, run);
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
