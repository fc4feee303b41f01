#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>

namespace engine {

// The OpenGL 3.3 core device. Draws into an offscreen frame (colour, depth and stencil) so screenshots and
// hidden windows read back reliably, then copies it to the window's back buffer when presenting. The
// caller (the window room) owns the context and keeps it current on the main thread while the device lives.
class GlRenderDevice final : public RenderDevice {
public:
    // Null (error logged) when the current context cannot run the renderer (no context, GL below 3.3,
    // shaders that do not compile).
    [[nodiscard]] static std::unique_ptr<GlRenderDevice> Create(bool presentToWindow);
    ~GlRenderDevice() override;

    [[nodiscard]] std::string_view Name() const override { return "OpenGL"; }
    [[nodiscard]] bool HasPixels() const override { return true; }
    void BeginFrame(const FrameSetup& frame) override;
    void BeginPass(const PassSetup& pass) override;
    void Draw(const DrawItem& item) override;
    void EndFrame() override;
    [[nodiscard]] bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    struct State;

private:
    explicit GlRenderDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

} // namespace engine
