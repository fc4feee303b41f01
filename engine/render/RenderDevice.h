#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/DrawItem.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class RenderPass { Shadow, Opaque, Transparent, Outline, Overlay };

struct FrameSetup {
    int width = 1;
    int height = 1;
};

struct ViewSetup {
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Matrix4x4 viewProjection = Matrix4x4::Identity();
    Vector3 cameraPosition;
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color(0.19f, 0.3f, 0.47f, 1.0f);
};

struct LightSetup {
    bool enabled = false;
    Vector3 direction = Vector3::Down(); // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient = Color(0.2f, 0.2f, 0.22f, 1.0f);
    bool shadows = false;
    float shadowStrength = 1.0f;
    Matrix4x4 shadowViewProjection = Matrix4x4::Identity();
};

struct PassSetup {
    RenderPass pass = RenderPass::Opaque;
    const ViewSetup* view = nullptr;
    const LightSetup* light = nullptr;
    Color outlineColor = Color::White();
    float outlineWidth = 2.0f; // pixels
};

// The renderer's back end. The render system decides what is drawn, in which pass and order; a device only
// draws it. Main thread only; a GL device needs its context current.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    [[nodiscard]] virtual std::string_view Name() const = 0;
    // False for a device that draws nothing (no pixels to read back).
    [[nodiscard]] virtual bool HasPixels() const = 0;

    virtual void BeginFrame(const FrameSetup& frame) = 0;
    // Views of one frame come one after another: each camera's passes, then the overlay.
    virtual void BeginPass(const PassSetup& pass) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    virtual void EndFrame() = 0;

    // The last finished frame as RGBA8, top row first. False when there is nothing to read.
    [[nodiscard]] virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

} // namespace engine
