#pragma once

#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

// Draws nothing and records what it was asked to draw, so headless runs cost little and tests can assert on
// the frame. Keeps only the last frame's draws (storage reused, no allocation once it has grown).
class NullRenderDevice final : public RenderDevice {
public:
    struct RecordedDraw {
        RenderPass pass;
        const Renderer* renderer; // compare by identity; valid while the renderer lives
        const Material* material;
        const Mesh* mesh;
        int subMesh;
        size_t vertexCount; // generated vertices (0 for mesh draws)
        size_t indexCount;
        Matrix4x4 model;
        uint32_t renderingLayerMask;
        Color color;        // the material's colour when drawn
        Color outlineColor; // the pass's outline colour (outline pass)
        int sortingOrder;
        Color32 firstVertexColor; // generated geometry only
        const Texture2D* texture;
    };

    [[nodiscard]] std::string_view Name() const override { return "null"; }
    [[nodiscard]] bool HasPixels() const override { return false; }
    void BeginFrame(const FrameSetup& frame) override;
    void BeginPass(const PassSetup& pass) override;
    void Draw(const DrawItem& item) override;
    void EndFrame() override { ++_framesEnded; }
    [[nodiscard]] bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    [[nodiscard]] const std::vector<RecordedDraw>& Draws() const { return _draws; }
    [[nodiscard]] std::vector<RecordedDraw> DrawsIn(RenderPass pass) const;
    struct RecordedPass {
        RenderPass pass;
        bool clearColor;
        bool clearDepth;
        Vector3 cameraPosition;
        Color outlineColor;
    };
    [[nodiscard]] const std::vector<RecordedPass>& Passes() const { return _passes; }
    [[nodiscard]] int64_t FramesBegun() const { return _framesBegun; }
    [[nodiscard]] int64_t FramesEnded() const { return _framesEnded; }
    [[nodiscard]] int64_t TotalDraws() const { return _totalDraws; }
    [[nodiscard]] FrameSetup LastFrame() const { return _frame; }
    // The light and view of the last pass of this kind (default values when there was none).
    [[nodiscard]] LightSetup LastLight() const { return _light; }
    [[nodiscard]] ViewSetup LastView() const { return _view; }

private:
    std::vector<RecordedDraw> _draws;
    std::vector<RecordedPass> _passes;
    PassSetup _current;
    FrameSetup _frame;
    LightSetup _light;
    ViewSetup _view;
    int64_t _framesBegun = 0;
    int64_t _framesEnded = 0;
    int64_t _totalDraws = 0;
};

} // namespace engine
