#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/VertexHelper.h"

#include <cstdint>

namespace engine {

template <typename T>
class FieldRegistry;

class Canvas;
class RectTransform;
class Texture2D;
class UISystem;

// Base of everything the UI draws (Image, Text...). A graphic registers itself with its RectTransform
// while enabled, so the canvas walk finds it without scanning. Its mesh is built in local rect space by
// OnPopulateMesh and cached until the graphic is marked dirty (colour, size, content changes).
//
// The drawn colour is color() times the renderer tint (CrossFadeColor / CrossFadeAlpha, used by
// selectables' transitions and toggles) times the canvas groups' alpha; the tint never touches color().
class Graphic : public Component {
public:
    // Adds this base's designer fields to a concrete class's registration (see UITypes.cpp).
    template <typename T>
    static void AddFields(FieldRegistry<T>& r);

    ~Graphic() override;

    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color);
    // Takes pointer hits when on (an invisible full-screen image with it on blocks everything below).
    [[nodiscard]] bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    [[nodiscard]] RectTransform& rectTransform() const;
    // The canvas this graphic draws on (the nearest enabled canvas at or above it), or null.
    [[nodiscard]] Canvas* canvas() const;
    // Position in the last draw order across all canvases; -1 before the graphic was first walked.
    [[nodiscard]] int depth() const { return _depth; }

    // Whether a screen point hits this graphic (inside its rect by default).
    [[nodiscard]] virtual bool Raycast(Vector2 screenPoint) const;

    // Tints towards `target` over `duration` seconds (unscaled when ignoreTimeScale); 0 is instant.
    // Without useAlpha the tint's alpha is kept.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    [[nodiscard]] Color rendererColor() const { return _tint; }
    // The renderer colour the running fade is heading to (the tint once it has finished).
    [[nodiscard]] Color targetRendererColor() const { return _fadeTo; }

    void SetVerticesDirty();
    [[nodiscard]] bool verticesDirty() const { return _verticesDirty; }
    // Marks the layout this graphic takes part in (its preferred size changed).
    void SetLayoutDirty();
    // The cached mesh, rebuilt first when dirty.
    [[nodiscard]] const VertexHelper& Mesh();
    // Texture the mesh samples; null draws with the renderer's white texture.
    [[nodiscard]] virtual const Texture2D* mainTexture() const { return nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    // Engine internals.
    void SetDepth(int depth) { _depth = depth; }
    // What this graphic shows changed (mesh, pose, tint, texture): while it is enabled, the UI's kept batches
    // are stale. Costs an increment; the renderer checks no graphic itself.
    void MarkDrawDirty();
    // Advances a running fade; false once it is done.
    bool TickFade(float unscaledDeltaTime, float scaledDeltaTime);

protected:
    Graphic() = default;
    // Fills `vh` in local rect space. The default is one quad over the rect in color().
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Whether the cached mesh went stale with nothing marking it (a font atlas that grew under a label).
    [[nodiscard]] virtual bool MeshOutdated() const { return false; }

private:
    void SetTint(Color tint);

    // The world's UI system while enabled (systems outlive the objects of their world).
    UISystem* _ui = nullptr;
    Color _color = Color::White();
    bool _raycastTarget = true;
    bool _verticesDirty = true;
    int _depth = -1;
    VertexHelper _mesh;

    Color _tint = Color::White();
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    bool _fadeUnscaled = true;
    bool _fading = false;
};

} // namespace engine
