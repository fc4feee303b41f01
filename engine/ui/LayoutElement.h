/*
 * Declares a component that answers layout queries straight from stored fields, with nothing to
 * compute in the input passes. It also tells a parent group whether to skip the object.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// Designer-set sizes for one element, overriding what its graphics report (priority 1 beats their 0).
// A value of -1 (any negative) means "unset". Changes mark the layout for rebuild.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<LayoutElement>& r);

    // Read through ILayoutIgnorer, independently of the sizes, which are kept while the object is
    // ignored.
    [[nodiscard]] bool ignoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);

    [[nodiscard]] float minWidth() const override { return _minWidth; }
    [[nodiscard]] float minHeight() const override { return _minHeight; }
    [[nodiscard]] float preferredWidth() const override { return _preferredWidth; }
    [[nodiscard]] float preferredHeight() const override { return _preferredHeight; }
    [[nodiscard]] float flexibleWidth() const override { return _flexibleWidth; }
    [[nodiscard]] float flexibleHeight() const override { return _flexibleHeight; }
    [[nodiscard]] int layoutPriority() const override { return _layoutPriority; }
    // Zero is a real value, not a reset: to withdraw an opinion, pass a negative number.
    void SetMinWidth(float value);
    void SetMinHeight(float value);
    void SetPreferredWidth(float value);
    void SetPreferredHeight(float value);
    void SetFlexibleWidth(float value);
    void SetFlexibleHeight(float value);
    void SetLayoutPriority(int value);

    // Nothing to prepare: the getters return the fields as they are.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDirty();
    // Shared by the six size setters; `field` must be one of this object's own members, as the
    // rebuild is marked for this object.
    void SetValue(float& field, float value);

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    // Raise this above another element's priority on the same object to win over it; the winner is
    // picked among elements with an opinion, so an unset size here lets the other one through.
    int _layoutPriority = 1;
};

} // namespace engine
