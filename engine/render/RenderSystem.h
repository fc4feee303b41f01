#pragma once

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/OutlineSettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Light;
class RenderOverlay;
class Renderer;

// Draws the world once per frame, after LateUpdate: every enabled camera in depth order (shadow map,
// opaque, transparent, outline passes), then the overlays (UI). Renderers, cameras and lights register
// themselves on enable and leave on disable; nothing scans the scene. Storage is reused from frame to frame,
// so a steady scene allocates nothing per frame. A World without one gets one (with the null device) the
// first time a renderer is enabled. Main thread only.
class RenderSystem final : public EngineSystem {
public:
    // The null device when none is given.
    explicit RenderSystem(std::unique_ptr<RenderDevice> device = nullptr);
    ~RenderSystem() override;

    // Late among systems, so anything that moves objects in its render hook runs first.
    [[nodiscard]] int Priority() const override { return 1000; }
    void OnRender() override;

    [[nodiscard]] RenderDevice& Device() { return *_device; }
    void SetDevice(std::unique_ptr<RenderDevice> device);

    // Pixels of the surface drawn to; sizes below 1 become 1.
    void SetViewportSize(int width, int height);
    [[nodiscard]] int ViewportWidth() const { return _width; }
    [[nodiscard]] int ViewportHeight() const { return _height; }

    [[nodiscard]] Color ambientLight() const { return _ambient; }
    void SetAmbientLight(Color color) { _ambient = color; }
    // Shadows are drawn up to this distance from the camera.
    [[nodiscard]] float shadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float distance) { _shadowDistance = distance > 1.0f ? distance : 1.0f; }

    // Outlines: the default one (rendering layer 5) exists from the start; more can be added.
    [[nodiscard]] const std::shared_ptr<OutlineSettings>& DefaultOutline() const { return _outlines.front(); }
    void AddOutline(std::shared_ptr<OutlineSettings> outline);
    void RemoveOutline(const OutlineSettings* outline);

    // Not owned; remove before it dies.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    // Whether a frame nobody looks at (a device without pixels and no screenshot asked for) still runs the
    // camera and overlay passes. The headless executable without --screenshot turns it off: renderers still
    // prepare their frame (particles move), nothing is culled, sorted or drawn. On by default, so tests can
    // read what the null device was given.
    void SetDrawUnseenFrames(bool draw) { _drawUnseenFrames = draw; }
    [[nodiscard]] bool drawUnseenFrames() const { return _drawUnseenFrames; }

    // Writes the next finished frame as a PNG. The result arrives with that frame: LastScreenshotOk().
    void RequestScreenshot(std::string path);
    [[nodiscard]] std::optional<bool> LastScreenshotOk() const { return _lastScreenshotOk; }

    // Enabled cameras, in registration order.
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
    [[nodiscard]] size_t RendererCount() const { return _renderers.size(); }
    [[nodiscard]] int64_t FramesRendered() const { return _framesRendered; }

    // Registry, called by the components themselves.
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);

private:
    void RenderCamera(Camera& camera, bool first, const LightSetup& light, const Light* source);
    [[nodiscard]] const Light* MainLight() const;
    [[nodiscard]] LightSetup MakeLight(const Light* light) const;
    [[nodiscard]] Matrix4x4 ShadowMatrix(const Camera& camera, Vector3 lightDirection) const;
    void WriteScreenshot();

    std::unique_ptr<RenderDevice> _device;
    int _width = 540;
    int _height = 960;
    Color _ambient = Color(0.25f, 0.25f, 0.28f, 1.0f);
    float _shadowDistance = 40.0f;

    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<std::shared_ptr<OutlineSettings>> _outlines;
    std::vector<RenderOverlay*> _overlays;

    // Reused every frame.
    std::vector<Camera*> _cameraOrder;
    RenderQueue _queue;
    std::vector<uint32_t> _opaque;
    std::vector<uint32_t> _transparent;
    RenderView _view;
    ViewSetup _viewSetup;

    bool _drawUnseenFrames = true;
    std::string _screenshotPath;
    std::optional<bool> _lastScreenshotOk;
    std::vector<uint8_t> _pixels;
    int64_t _framesRendered = 0;
};

} // namespace engine
