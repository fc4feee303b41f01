/*
 * Answers how big a UI object wants to be along one axis by letting its layout elements bid for
 * each value. ForEachElement finds the elements that take part, and Pick keeps the winning bid.
 * The single-value getters go through GetLayoutProperty with a small accessor, while GetSizes runs
 * three picks side by side in one pass. Both routes must keep the same rules, or a group and a
 * direct query would disagree about the same child.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutComponents.h"
#include "engine/ui/RectTransform.h"

#include <climits>

namespace engine {

namespace {

// One property's running winner: the highest priority with an opinion, the larger value on a tie.
struct Pick {
    // With no accepted offer this stays as the result, so GetLayoutProperty can place its default
    // here before the pass starts.
    float value = 0.0f;
    int priority = INT_MIN;
    void Offer(float v, int p) {
        // A negative value means the element has no opinion, so it can't block one of lower
        // priority. Offers of 50 at priority 0, then 30 and 40 at priority 1, then -1 at priority
        // 5 end with 40.
        if (v < 0.0f || p < priority)
            return;
        // A higher priority replaces the value even when its own is smaller; only equal priorities
        // compare sizes.
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
};

// Calls `fn` with each element of `object` that takes part. UI objects answer from their cached list;
// anything else is scanned.
template <typename Fn>
void ForEachElement(const GameObject& object, Fn&& fn) {
    if (const RectTransform* rt = RectTransform::FromTransform(&object.transform())) {
        // Entries without an element are skipped, because the cached list also holds controllers
        // and ignorers.
        for (const LayoutComponents::Entry& e : rt->layoutComponents().entries())
            if (e.element && e.Participates())
                fn(*e.element);
        return;
    }
    // Without a RectTransform there is no cached list, so each component is cast and tested with
    // the same participation rule.
    for (const auto& c : object.Components())
        if (const auto* element = dynamic_cast<const ILayoutElement*>(c.get());
            element && LayoutUtility::Participates(*c))
            fn(*element);
}

} // namespace

float LayoutUtility::GetLayoutProperty(const GameObject& object, Property property, float defaultValue) {
    Pick pick;
    pick.value = defaultValue;
    // The accessors passed by the getters below capture nothing, which lets them convert to the
    // plain function pointer that Property is.
    ForEachElement(object, [&](const ILayoutElement& e) { pick.Offer(property(e), e.layoutPriority()); });
    return pick.value;
}

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    // The three values are picked independently, so min may come from one element and preferred
    // from another.
    Pick pickMin, pickPreferred, pickFlexible;
    for (const LayoutComponents::Entry& entry : rect.layoutComponents().entries()) {
        if (!entry.element || !entry.Participates())
            continue;
        const ILayoutElement& e = *entry.element;
        const int p = e.layoutPriority();
        if (axis == 0) {
            pickMin.Offer(e.minWidth(), p);
            pickPreferred.Offer(e.preferredWidth(), p);
            pickFlexible.Offer(e.flexibleWidth(), p);
        } else {
            pickMin.Offer(e.minHeight(), p);
            pickPreferred.Offer(e.preferredHeight(), p);
            pickFlexible.Offer(e.flexibleHeight(), p);
        }
    }
    min = pickMin.value;
    // Raised only after the pass, since the winning min isn't known earlier: min 100 with
    // preferred 80 gives 100.
    preferred = pickPreferred.value > min ? pickPreferred.value : min;
    flexible = pickFlexible.value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                  : GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // Asks for min in a second pass; GetSizes avoids this when all three values are needed.
    const float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0
               ? GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
               : GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

} // namespace engine
