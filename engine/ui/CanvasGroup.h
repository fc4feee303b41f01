#pragma once

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class FieldRegistry;

class Transform;

// Opacity and input switches for a whole UI subtree. Groups multiply down the hierarchy until one
// ignores its parents: the drawn alpha is the product, interaction and raycast blocking need every
// group on the way to allow them. Read when drawing and when pointers are processed, so a change
// takes effect at once without marking anything.
class CanvasGroup : public Component {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<CanvasGroup>& r);

    [[nodiscard]] float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    // Selectables below are interactable only while every group allows it.
    [[nodiscard]] bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // With this off, graphics below take no pointer hits (pointers pass through to what lies beneath).
    [[nodiscard]] bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    [[nodiscard]] bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // The product of the enabled groups' alphas at and above `transform`.
    [[nodiscard]] static float AlphaAt(const Transform& transform);
    [[nodiscard]] static bool InteractableAt(const Transform& transform);
    [[nodiscard]] static bool BlocksRaycastsAt(const Transform& transform);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
