#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <climits>

namespace engine {

bool LayoutUtility::Participates(const Component& component) {
    return !component.IsDestroyed() && component.enabled();
}

namespace {

// One property's running winner: the highest priority with an opinion, the larger value on a tie.
struct Pick {
    float value = 0.0f;
    int priority = INT_MIN;
    void Offer(float v, int p) {
        if (v < 0.0f || p < priority)
            return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (v > value) {
            value = v;
        }
    }
};

} // namespace

float LayoutUtility::GetLayoutProperty(const GameObject& object, Property property, float defaultValue) {
    Pick pick;
    pick.value = defaultValue;
    for (const auto& c : object.Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (element && Participates(*c))
            pick.Offer(property(*element), element->layoutPriority());
    }
    return pick.value;
}

void LayoutUtility::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
    Pick pickMin, pickPreferred, pickFlexible;
    for (const auto& c : rect.gameObject().Components()) {
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !Participates(*c))
            continue;
        const int p = e->layoutPriority();
        pickMin.Offer(axis == 0 ? e->minWidth() : e->minHeight(), p);
        pickPreferred.Offer(axis == 0 ? e->preferredWidth() : e->preferredHeight(), p);
        pickFlexible.Offer(axis == 0 ? e->flexibleWidth() : e->flexibleHeight(), p);
    }
    min = pickMin.value;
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
    const float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0
               ? GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
               : GetLayoutProperty(rect.gameObject(), [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

} // namespace engine
