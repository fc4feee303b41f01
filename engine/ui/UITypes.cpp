/*
 * Binds the string keys used in designer data to the members and setters of the UI classes, and
 * type names to the classes themselves. A concrete class lists its keys in RegisterFields; a base
 * shared by several of them offers a templated AddFields, which the subclasses call first with
 * their own registry and then add to. RegisterUITypes hands over the enum names and then the
 * types. The keys are plain strings, so renaming a member leaves data readable as long as its
 * string here stays the same, while changing a string cuts off the data that uses it.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/VirtualJoystick.h"

// Fields are read straight into members before Awake and OnEnable, which mark everything dirty anyway;
// the rect transform's values go through its setters, which keep the Transform in step.
namespace engine {

// The keys have no leading underscore because the members have none; most components below do
// carry one in both places.
void RectOffset::RegisterFields(FieldRegistry<RectOffset>& r) {
    r.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void ColorBlock::RegisterFields(FieldRegistry<ColorBlock>& r) {
    r.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

// Binding a key to a setter gives a loaded value the same path as one set from code. Switching one
// of these to Field would write the member and skip the setter's work.
void RectTransform::RegisterFields(FieldRegistry<RectTransform>& r) {
    r.Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition);
}

// _referencePixelsPerUnit is also a key of CanvasScaler. The two are separate members in separate
// registries, so setting one in data does not set the other.
void Canvas::RegisterFields(FieldRegistry<Canvas>& r) {
    r.Field("_renderMode", &Canvas::_renderMode)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_sortingLayerID", &Canvas::_sortingLayerID)
        .Field("_overrideSorting", &Canvas::_overrideSorting)
        .Field("_worldCamera", &Canvas::_worldCamera)
        .Field("_referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
}

void CanvasScaler::RegisterFields(FieldRegistry<CanvasScaler>& r) {
    r.Field("_uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Field("_referencePixelsPerUnit", &CanvasScaler::_referencePixelsPerUnit);
}

void CanvasGroup::RegisterFields(FieldRegistry<CanvasGroup>& r) {
    r.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

// Width and height have their own keys for the minimum, preferred and flexible sizes, so data can
// set one axis and leave the other at its default.
void LayoutElement::RegisterFields(FieldRegistry<LayoutElement>& r) {
    r.Field("_ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("_minWidth", &LayoutElement::_minWidth)
        .Field("_minHeight", &LayoutElement::_minHeight)
        .Field("_preferredWidth", &LayoutElement::_preferredWidth)
        .Field("_preferredHeight", &LayoutElement::_preferredHeight)
        .Field("_flexibleWidth", &LayoutElement::_flexibleWidth)
        .Field("_flexibleHeight", &LayoutElement::_flexibleHeight)
        .Field("_layoutPriority", &LayoutElement::_layoutPriority);
}

// T is the concrete class whose registry is being filled, while the member pointers name this
// base. It is a template defined in a .cpp, so a subclass that called it from another source file
// would have no definition to instantiate.
template <typename T>
void LayoutGroup::AddFields(FieldRegistry<T>& r) {
    r.Field("_padding", &LayoutGroup::_padding).Field("_childAlignment", &LayoutGroup::_childAlignment);
}

template <typename T>
void HorizontalOrVerticalLayoutGroup::AddFields(FieldRegistry<T>& r) {
    // Adds the base's two keys before this class's eight, so a row or column group ends up with
    // ten.
    LayoutGroup::AddFields(r);
    r.Field("_spacing", &HorizontalOrVerticalLayoutGroup::_spacing)
        .Field("_childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_childForceExpandHeight)
        .Field("_childControlWidth", &HorizontalOrVerticalLayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &HorizontalOrVerticalLayoutGroup::_childControlHeight)
        .Field("_childScaleWidth", &HorizontalOrVerticalLayoutGroup::_childScaleWidth)
        .Field("_childScaleHeight", &HorizontalOrVerticalLayoutGroup::_childScaleHeight)
        .Field("_reverseArrangement", &HorizontalOrVerticalLayoutGroup::_reverseArrangement);
}

// T is deduced from the registry argument, so the shared keys land in this class's own registry.
// The class adds none itself.
void HorizontalLayoutGroup::RegisterFields(FieldRegistry<HorizontalLayoutGroup>& r) {
    HorizontalOrVerticalLayoutGroup::AddFields(r);
}

// Takes the same ten keys as the horizontal group; a key added to the shared AddFields reaches
// both.
void VerticalLayoutGroup::RegisterFields(FieldRegistry<VerticalLayoutGroup>& r) {
    HorizontalOrVerticalLayoutGroup::AddFields(r);
}

// Calls LayoutGroup's helper directly, so a grid has padding and alignment plus its own six keys,
// but none of the force-expand, control or scale keys of the row and column groups.
void GridLayoutGroup::RegisterFields(FieldRegistry<GridLayoutGroup>& r) {
    LayoutGroup::AddFields(r);
    r.Field("_startCorner", &GridLayoutGroup::_startCorner)
        .Field("_startAxis", &GridLayoutGroup::_startAxis)
        .Field("_cellSize", &GridLayoutGroup::_cellSize)
        .Field("_spacing", &GridLayoutGroup::_spacing)
        .Field("_constraint", &GridLayoutGroup::_constraint)
        .Field("_constraintCount", &GridLayoutGroup::_constraintCount);
}

// The axes are independent: one can be fitted while the other stays Unconstrained.
void ContentSizeFitter::RegisterFields(FieldRegistry<ContentSizeFitter>& r) {
    r.Field("_horizontalFit", &ContentSizeFitter::_horizontalFit).Field("_verticalFit", &ContentSizeFitter::_verticalFit);
}

void AspectRatioFitter::RegisterFields(FieldRegistry<AspectRatioFitter>& r) {
    r.Field("_aspectMode", &AspectRatioFitter::_aspectMode).Field("_aspectRatio", &AspectRatioFitter::_aspectRatio);
}

// Keys common to Image and Text. One added here becomes available to both.
template <typename T>
void Graphic::AddFields(FieldRegistry<T>& r) {
    r.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
}

// The sprite is the one key here that runs a setter; the rest are plain member writes. Keep it a
// Property so that loading still goes through SetSpriteAsset.
void Image::RegisterFields(FieldRegistry<Image>& r) {
    Graphic::AddFields(r);
    r.Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_preserveAspect", &Image::_preserveAspect)
        .Property("_sprite", &Image::SetSpriteAsset);
}

void Text::RegisterFields(FieldRegistry<Text>& r) {
    Graphic::AddFields(r);
    r.Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_fontStyle", &Text::_fontStyle)
        .Field("_alignment", &Text::_alignment)
        .Field("_lineSpacing", &Text::_lineSpacing)
        .Field("_horizontalOverflow", &Text::_horizontalOverflow)
        .Field("_verticalOverflow", &Text::_verticalOverflow);
}

// Keys common to Button, Slider and Toggle, which put them ahead of their own.
template <typename T>
void Selectable::AddFields(FieldRegistry<T>& r) {
    r.Field("_interactable", &Selectable::_interactable)
        .Field("_transition", &Selectable::_transition)
        .Field("_colors", &Selectable::_colors)
        .Field("_targetGraphic", &Selectable::_targetGraphic);
}

void Button::RegisterFields(FieldRegistry<Button>& r) {
    Selectable::AddFields(r);
    r.Field("_onClick", &Button::_onClick);
}

// These are raw writes, so _value is not compared with _minValue and _maxValue, nor rounded for
// _wholeNumbers, at the moment it is read.
void Slider::RegisterFields(FieldRegistry<Slider>& r) {
    Selectable::AddFields(r);
    r.Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_direction", &Slider::_direction)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Field("_onValueChanged", &Slider::_onValueChanged);
}

// Writing _isOn as a member runs no setter, so reading it does not by itself raise
// _onValueChanged.
void Toggle::RegisterFields(FieldRegistry<Toggle>& r) {
    Selectable::AddFields(r);
    r.Field("_isOn", &Toggle::_isOn).Field("_graphic", &Toggle::_graphic).Field("_onValueChanged", &Toggle::_onValueChanged);
}

void ScrollRect::RegisterFields(FieldRegistry<ScrollRect>& r) {
    r.Field("_content", &ScrollRect::_content)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical)
        .Field("_movementType", &ScrollRect::_movementType)
        .Field("_elasticity", &ScrollRect::_elasticity)
        .Field("_inertia", &ScrollRect::_inertia)
        .Field("_decelerationRate", &ScrollRect::_decelerationRate)
        .Field("_onValueChanged", &ScrollRect::_onValueChanged);
}

// Field writes bypass SetHandleRange and SetDeadZone, which turn negative numbers into 0, so the
// data has to hold non-negative ones. A range of -0.5 would be kept and move the handle away from
// the finger. The held state, pointer id and current input are runtime values and have no key.
void VirtualJoystick::RegisterFields(FieldRegistry<VirtualJoystick>& r) {
    r.Field("_background", &VirtualJoystick::_background)
        .Field("_handle", &VirtualJoystick::_handle)
        .Field("_handleRange", &VirtualJoystick::_handleRange)
        .Field("_deadZone", &VirtualJoystick::_deadZone);
}

void EventSystem::RegisterFields(FieldRegistry<EventSystem>& r) {
    r.Field("_pixelDragThreshold", &EventSystem::_pixelDragThreshold);
}

// The lists pair a name accepted in data with its number. Nothing here ties those numbers to the
// enumerators in the headers, so a reordered enum must be changed in both places.
void RegisterUITypes() {
    // Numbered row by row, three to a row: the value is row * 3 + column, so LowerCenter is 2 * 3
    // + 1 = 7. Dividing by 3 gives the row back and the remainder gives the column.
    RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                              {"LowerRight", 8}});
    RegisterEnum<Canvas::RenderMode>({{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    RegisterEnum<CanvasScaler::ScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    RegisterEnum<CanvasScaler::ScreenMatchMode>({{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    // Bit 0 means right and bit 1 means lower, so LowerRight is 1 + 2 = 3.
    RegisterEnum<GridLayoutGroup::Corner>({{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    RegisterEnum<GridLayoutGroup::Axis>({{"Horizontal", 0}, {"Vertical", 1}});
    RegisterEnum<GridLayoutGroup::Constraint>({{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    RegisterEnum<ContentSizeFitter::FitMode>({{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
    RegisterEnum<AspectRatioFitter::AspectMode>({{"None", 0}, {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2},
                                                 {"FitInParent", 3}, {"EnvelopeParent", 4}});
    // The values are not consecutive: Filled is 3, and 1 and 2 have no name. Closing the gap would
    // change what a stored 3 means.
    RegisterEnum<Image::Type>({{"Simple", 0}, {"Filled", 3}});
    RegisterEnum<Image::FillMethod>({{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
                                     {"Radial360", 4}});
    // Registered as flags because styles combine: the values are single bits, so bold italic is 1
    // | 2 = 3. A further style needs the next free bit, 16.
    RegisterFlags<FontStyle>({{"Bold", 1}, {"Italic", 2}, {"Underline", 4}, {"Strikethrough", 8}});
    // Overflow is also a name in VerticalWrapMode below. Names are listed per enum type, so the
    // two do not clash.
    RegisterEnum<Text::HorizontalWrapMode>({{"Wrap", 0}, {"Overflow", 1}});
    RegisterEnum<Text::VerticalWrapMode>({{"Truncate", 0}, {"Overflow", 1}});
    RegisterEnum<Selectable::Transition>({{"None", 0}, {"ColorTint", 1}});
    RegisterEnum<Slider::Direction>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    RegisterEnum<ScrollRect::MovementType>({{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

    // The one type registered as a transform; the types after it are ordinary components.
    RegisterTransform<RectTransform>("RectTransform");
    // The string is the name data uses for the type and is independent of the C++ class name, so a
    // renamed class can keep its old string here.
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasScaler>("CanvasScaler");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<RectMask2D>("RectMask2D");
    RegisterComponent<LayoutElement>("LayoutElement");
    RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
    RegisterComponent<AspectRatioFitter>("AspectRatioFitter");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<Toggle>("Toggle");
    RegisterComponent<ScrollRect>("ScrollRect");
    RegisterComponent<VirtualJoystick>("VirtualJoystick");
    RegisterComponent<EventSystem>("EventSystem");
}

} // namespace engine
