#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/BatchVertex.h"
#include "engine/render/RenderOverlay.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Texture2D;
class UISystem;

// Draws the canvases as the render system's overlay: every graphic's cached mesh carried to screen pixels,
// tinted by its renderer colour and the canvas groups' alpha, clipped by the masks above it, and batched
// into one draw per run of graphics sharing a texture, in canvas order. Buffers are reused from frame to
// frame, so a steady UI allocates nothing, and the batches are kept while nothing they were built from has
// changed: graphics mark every change of their mesh, pose, tint and texture in UISystem::drawVersion, so a
// steady frame checks no graphic.
class UIRenderer final : public RenderOverlay {
public:
    explicit UIRenderer(UISystem& ui) : _ui(ui) {}

    // Above everything drawn before it (the 3D frame).
    [[nodiscard]] int OverlayOrder() const override { return 100; }
    void DrawOverlay(RenderDevice& device, const ViewSetup& screen) override;

    // Fills the batches without drawing (tests, and DrawOverlay itself when something changed).
    void Build();
    // Whether the batches still show the UI as it stands.
    [[nodiscard]] bool UpToDate() const;

    struct Batch {
        const Texture2D* texture = nullptr;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    [[nodiscard]] const std::vector<Batch>& batches() const { return _batches; }
    [[nodiscard]] const std::vector<BatchVertex>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<uint32_t>& indices() const { return _indices; }

private:
    void BuildOnce();
    void Append(Graphic& graphic, float alpha, bool clipped, const Rect& clip);
    void ClipTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const Rect& clip);

    UISystem& _ui;
    std::vector<Canvas*> _slots;
    std::vector<BatchVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Batch> _batches;
    std::vector<BatchVertex> _polygon;
    std::vector<BatchVertex> _polygonScratch;
    int _depth = 0;
    uint64_t _builtVersion = 0;
    unsigned _builtAtlasGrowths = 0;
    bool _hasBuilt = false;
};

} // namespace engine
