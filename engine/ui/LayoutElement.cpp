/*
 * Stores the designer's layout values and requests a rebuild when one really changes. Setters go
 * through an equality check and then SetDirty, which marks the object's rect.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::SetDirty() {
    // Without a RectTransform there is no rect to lay out, so the change is only stored.
    if (auto* rt = RectTransform::FromTransform(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutElement::SetValue(float& field, float value) {
    if (field == value)
        return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (_ignoreLayout == value)
        return;
    _ignoreLayout = value;
    SetDirty();
}

void LayoutElement::SetMinWidth(float value) { SetValue(_minWidth, value); }
void LayoutElement::SetMinHeight(float value) { SetValue(_minHeight, value); }
void LayoutElement::SetPreferredWidth(float value) { SetValue(_preferredWidth, value); }
void LayoutElement::SetPreferredHeight(float value) { SetValue(_preferredHeight, value); }
void LayoutElement::SetFlexibleWidth(float value) { SetValue(_flexibleWidth, value); }
void LayoutElement::SetFlexibleHeight(float value) { SetValue(_flexibleHeight, value); }

void LayoutElement::SetLayoutPriority(int value) {
    if (_layoutPriority == value)
        return;
    _layoutPriority = value;
    SetDirty();
}

// Whether the element is enabled decides if its values count, so both switches need a rebuild even
// though no value changed.
void LayoutElement::OnEnable() { SetDirty(); }
void LayoutElement::OnDisable() { SetDirty(); }

} // namespace engine
