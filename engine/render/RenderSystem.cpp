/*
 * Keeps the registry of renderers, cameras and lights and turns it into device passes once per
 * frame. OnRender lets every renderer prepare, orders the cameras, picks one light and hands each
 * camera to RenderCamera, which collects draws into a shared queue, sorts them and issues the
 * passes; overlays and a pending screenshot follow. The queue, index lists and view members are
 * scratch space overwritten by each camera, so nothing in them may be relied on after the next
 * RenderCamera call. Registered objects are held as raw pointers, paired with a _system pointer in
 * each object that both sides must keep in step.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) {
    SetDevice(std::move(device));
    // Slot 0 must exist from here on, because DefaultOutline() returns front() without checking.
    _outlines.push_back(std::make_shared<OutlineSettings>());
    _outlines.front()->SetName("Outline");
}

// Clears the back pointers of whatever is still registered. Without this, a renderer that outlives
// the system would call Unregister through a dangling pointer in its own destructor.
RenderSystem::~RenderSystem() {
    for (Renderer* r : _renderers)
        r->_system = nullptr;
    for (Camera* c : _cameras)
        c->_system = nullptr;
    for (Light* l : _lights)
        l->_system = nullptr;
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    // _device is never null after this, so the frame code uses it unchecked.
    _device = device ? std::move(device) : std::make_unique<NullRenderDevice>();
}

void RenderSystem::SetViewportSize(int width, int height) {
    // The lower bound of 1 also keeps the aspect ratio in ShadowMatrix from dividing by zero.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

void RenderSystem::AddOutline(std::shared_ptr<OutlineSettings> outline) {
    if (outline && std::find(_outlines.begin(), _outlines.end(), outline) == _outlines.end())
        _outlines.push_back(std::move(outline));
}

void RenderSystem::RemoveOutline(const OutlineSettings* outline) {
    // The default outline stays: DefaultOutline() is always valid.
    for (size_t i = 1; i < _outlines.size(); ++i)
        if (_outlines[i].get() == outline) {
            _outlines.erase(_outlines.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (!overlay || std::find(_overlays.begin(), _overlays.end(), overlay) != _overlays.end())
        return;
    _overlays.push_back(overlay);
    // Sorted only when an overlay is added, so an OverlayOrder() that changes later has no effect
    // until the next add. Equal orders keep the order in which they were added.
    std::stable_sort(_overlays.begin(), _overlays.end(), [](const RenderOverlay* a, const RenderOverlay* b) {
        return a->OverlayOrder() < b->OverlayOrder();
    });
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    _overlays.erase(std::remove(_overlays.begin(), _overlays.end(), overlay), _overlays.end());
}

void RenderSystem::RequestScreenshot(std::string path) {
    _screenshotPath = std::move(path);
    // An empty result means the request is still pending; WriteScreenshot fills it in.
    _lastScreenshotOk.reset();
}

void RenderSystem::Register(Renderer& renderer) {
    if (renderer._system)
        return;
    renderer._system = this;
    // The index must always equal the renderer's position in _renderers, since Unregister trusts
    // it instead of searching.
    renderer._registryIndex = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderSystem::Unregister(Renderer& renderer) {
    if (renderer._system != this)
        return;
    const size_t index = renderer._registryIndex;
    Renderer* last = _renderers.back();
    // Constant-time removal: the last renderer takes the freed slot. With A, B, C registered,
    // removing A leaves C, B and gives C index 0. Removing the last one assigns it to itself
    // before the pop. Registry order is therefore not stable, and drawing must not depend on it.
    _renderers[index] = last;
    last->_registryIndex = index;
    _renderers.pop_back();
    renderer._system = nullptr;
}

void RenderSystem::Register(Camera& camera) {
    if (camera._system)
        return;
    camera._system = this;
    _cameras.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
    if (camera._system != this)
        return;
    // Erased in place rather than swapped, because registration order decides between cameras of
    // equal depth.
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), &camera), _cameras.end());
    camera._system = nullptr;
}

void RenderSystem::Register(Light& light) {
    if (light._system)
        return;
    light._system = this;
    _lights.push_back(&light);
}

void RenderSystem::Unregister(Light& light) {
    if (light._system != this)
        return;
    _lights.erase(std::remove(_lights.begin(), _lights.end(), &light), _lights.end());
    light._system = nullptr;
}

const Light* RenderSystem::MainLight() const {
    const Light* best = nullptr;
    // The strict comparison lets the earliest registered light win a tie. The result is null when
    // no light is registered.
    for (const Light* light : _lights)
        if (!best || light->intensity() > best->intensity())
            best = light;
    return best;
}

LightSetup RenderSystem::MakeLight(const Light* light) const {
    LightSetup setup;
    setup.ambient = _ambient;
    // Without a light the setup stays disabled but still carries the ambient color.
    if (!light)
        return setup;
    setup.enabled = true;
    setup.direction = light->transform().forward();
    setup.color = light->color();
    setup.intensity = light->intensity();
    setup.shadows = light->shadows() != LightShadows::None;
    setup.shadowStrength = light->shadowStrength();
    return setup;
}

Matrix4x4 RenderSystem::ShadowMatrix(const Camera& camera, Vector3 lightDirection) const {
    // An orthographic box around the camera's frustum up to the shadow distance, seen from the light.
    const Transform& t = camera.transform();
    const float nearD = camera.nearClipPlane();
    const float farD = std::min(camera.farClipPlane(), _shadowDistance);
    // Half the vertical field of view, in radians. For 60 degrees the tangent is about 0.577, so
    // at distance 10 the half height is 5.77, and with a 540 x 960 viewport the half width is
    // 3.25.
    const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * 3.14159265358979f / 180.0f);
    const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
    // A nearly vertical light would be parallel to the usual up vector and leave the rotation
    // undefined, so forward serves as up instead.
    const Quaternion lightRotation = Quaternion::LookRotation(
        lightDirection, std::fabs(lightDirection.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    // The z flip makes points ahead of the light negative in z, which is why the near and far
    // distances below are negated. No translation is needed, as the box limits absorb the
    // position.
    const Matrix4x4 lightView = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                                Matrix4x4::TRS(Vector3::Zero(), lightRotation, Vector3::One()).Inverse();
    // Starts inverted so that the first corner replaces both limits.
    Vector3 lo{1e30f, 1e30f, 1e30f};
    Vector3 hi{-1e30f, -1e30f, -1e30f};
    for (float d : {nearD, farD}) {
        const float h = d * tanHalf;
        const float w = h * aspect;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vector3 corner = t.position() + t.forward() * d + t.right() * (sx * w) + t.up() * (sy * h);
                Vector3 p = lightView.MultiplyPoint3x4(corner);
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
    }
    // Casters behind the box (towards the light) still throw shadows into it.
    constexpr float backup = 60.0f;
    // Corners with z from -30 to -10 give a near distance of 10 - 60 = -50 and a far distance of
    // 30 + 1 = 31.
    return Matrix4x4::Ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - backup, -lo.z + 1.0f) * lightView;
}

void RenderSystem::OnRender() {
    const float dt = Time::DeltaTime();
    // A pending screenshot forces the full path even on a device without pixels, so that the
    // request is answered with a failure instead of waiting forever.
    if (!_drawUnseenFrames && !_device->HasPixels() && _screenshotPath.empty()) {
        for (Renderer* r : _renderers)
            r->PrepareFrame(dt);
        ++_framesRendered;
        return;
    }
    FrameSetup frame{_width, _height};
    _device->BeginFrame(frame);
    // PrepareFrame must not enable or disable renderers: registering or unregistering changes the
    // vector being walked here.
    for (Renderer* r : _renderers)
        r->PrepareFrame(dt);

    // Insertion sort: stable like std::stable_sort, without its temporary buffer, and cameras are few.
    _cameraOrder.assign(_cameras.begin(), _cameras.end());
    for (size_t i = 1; i < _cameraOrder.size(); ++i)
        for (size_t j = i; j > 0 && _cameraOrder[j]->depth() < _cameraOrder[j - 1]->depth(); --j)
            std::swap(_cameraOrder[j], _cameraOrder[j - 1]);
    const Light* source = MainLight();
    const LightSetup light = MakeLight(source);
    if (_cameraOrder.empty()) {
        // Nothing looks at the world: the frame is cleared to black.
        _viewSetup = ViewSetup{};
        _viewSetup.background = Color::Black();
        _device->BeginPass(PassSetup{.pass = RenderPass::Opaque, .view = &_viewSetup, .light = &light});
    }
    // Only the first camera has to clear the color whatever its flags say; later ones may draw
    // over its picture.
    bool first = true;
    for (Camera* camera : _cameraOrder) {
        RenderCamera(*camera, first, light, source);
        first = false;
    }

    ViewSetup screen;
    screen.projection =
        Matrix4x4::Ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
    screen.viewProjection = screen.projection;
    screen.clearColor = false;
    // Depth is cleared and color kept, so the world's depth values cannot hide the overlays.
    screen.clearDepth = true;
    _device->BeginPass(PassSetup{.pass = RenderPass::Overlay, .view = &screen, .light = &light});
    for (RenderOverlay* overlay : _overlays)
        overlay->DrawOverlay(*_device, screen);

    _device->EndFrame();
    ++_framesRendered;
    if (!_screenshotPath.empty())
        WriteScreenshot();
}

void RenderSystem::RenderCamera(Camera& camera, bool first, const LightSetup& baseLight,
                                const Light* source) {
    const Transform& t = camera.transform();
    _view.position = t.position();
    _view.forward = t.forward();
    _view.up = t.up();
    _view.right = t.right();
    _view.view = camera.worldToCameraMatrix();
    _view.projection = camera.projectionMatrix();
    _view.viewProjection = _view.projection * _view.view;
    _view.width = _width;
    _view.height = _height;
    _view.cullingMask = camera.cullingMask();
    _view.ComputePlanes();

    _queue.Clear();
    for (Renderer* r : _renderers) {
        const int layer = r->gameObject().layer();
        // The range check keeps the shift defined; a layer outside 0 to 31 has no mask bit and is
        // always submitted. Layer 3 tests bit 8.
        if (layer >= 0 && layer < 32 && (_view.cullingMask & (1u << layer)) == 0)
            continue;
        r->Submit(_queue, _view);
    }
    std::vector<DrawItem>& items = _queue.Items();
    _opaque.clear();
    _transparent.clear();
    // Indices are sorted instead of the larger draw items. They stay valid because nothing is
    // added to the queue after this point.
    for (uint32_t i = 0; i < items.size(); ++i)
        (items[i].transparent ? _transparent : _opaque).push_back(i);
    // Opaque front to back (cheap depth rejection), blended by sorting order then back to front; ties by
    // renderer identity so runs are reproducible.
    auto id = [&](uint32_t i) {
        return items[i].renderer ? items[i].renderer->GetInstanceID() : 0;
    };
    std::sort(_opaque.begin(), _opaque.end(), [&](uint32_t a, uint32_t b) {
        if (items[a].viewDepth != items[b].viewDepth)
            return items[a].viewDepth < items[b].viewDepth;
        if (id(a) != id(b))
            return id(a) < id(b);
        return items[a].subMesh < items[b].subMesh;
    });
    std::sort(_transparent.begin(), _transparent.end(), [&](uint32_t a, uint32_t b) {
        if (items[a].sortingOrder != items[b].sortingOrder)
            return items[a].sortingOrder < items[b].sortingOrder;
        if (items[a].viewDepth != items[b].viewDepth)
            return items[a].viewDepth > items[b].viewDepth;
        if (id(a) != id(b))
            return id(a) < id(b);
        return items[a].subMesh < items[b].subMesh;
    });

    LightSetup light = baseLight;
    // The shadow box is fitted to this camera, so the matrix goes into a local copy of the light
    // and the map is drawn anew for each camera.
    if (light.shadows && source) {
        light.shadowViewProjection = ShadowMatrix(camera, light.direction);
        // Borrowed for the shadow pass only; the camera's own matrix replaces it below, before the
        // opaque pass.
        _viewSetup.viewProjection = light.shadowViewProjection;
        _device->BeginPass(PassSetup{.pass = RenderPass::Shadow, .view = &_viewSetup, .light = &light});
        for (uint32_t i : _opaque)
            if (items[i].mesh && items[i].castShadows)
                _device->Draw(items[i]);
    }

    _viewSetup.view = _view.view;
    _viewSetup.projection = _view.projection;
    _viewSetup.viewProjection = _view.viewProjection;
    _viewSetup.cameraPosition = _view.position;
    _viewSetup.background = camera.backgroundColor();
    const CameraClearFlags flags = camera.clearFlags();
    // A later camera with Depth flags keeps the color beneath it and clears only depth, so it
    // draws on top.
    _viewSetup.clearColor =
        first || flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
    _viewSetup.clearDepth = flags != CameraClearFlags::Nothing;
    if (first && (flags == CameraClearFlags::Depth || flags == CameraClearFlags::Nothing))
        _viewSetup.background = Color::Black();
    _device->BeginPass(PassSetup{.pass = RenderPass::Opaque, .view = &_viewSetup, .light = &light});
    for (uint32_t i : _opaque)
        _device->Draw(items[i]);
    // The remaining passes build on the opaque result, so they share a view that clears neither
    // color nor depth.
    ViewSetup noClear = _viewSetup;
    noClear.clearColor = false;
    noClear.clearDepth = false;
    _device->BeginPass(PassSetup{.pass = RenderPass::Transparent, .view = &noClear, .light = &light});
    for (uint32_t i : _transparent)
        _device->Draw(items[i]);

    for (const auto& outline : _outlines) {
        if (!outline->isActive() || outline->renderingLayerMask() == 0)
            continue;
        bool begun = false;
        for (uint32_t i : _opaque) {
            if (!items[i].mesh || (items[i].renderingLayerMask & outline->renderingLayerMask()) == 0)
                continue;
            // The pass begins at the first matching mesh, so an outline that selects nothing costs
            // no pass. Masks match on any common bit: 5 and 4 share bit 4.
            if (!begun) {
                _device->BeginPass(PassSetup{.pass = RenderPass::Outline,
                                             .view = &noClear,
                                             .light = &light,
                                             .outlineColor = outline->color(),
                                             .outlineWidth = outline->width()});
                begun = true;
            }
            _device->Draw(items[i]);
        }
    }
}

void RenderSystem::WriteScreenshot() {
    const std::string path = std::move(_screenshotPath);
    // Cleared before reading, so a failed screenshot is not tried again every frame; a moved-from
    // string is not guaranteed to be empty.
    _screenshotPath.clear();
    int w = 0, h = 0;
    if (!_device->ReadPixels(w, h, _pixels)) {
        LogError(
            fmt::format("Screenshot '{}': the {} renderer has no pixels to save", path, _device->Name()));
        _lastScreenshotOk = false;
        return;
    }
    _lastScreenshotOk = WritePng(path, w, h, _pixels);
    if (*_lastScreenshotOk)
        Log(fmt::format("Screenshot: wrote {} ({}x{})", path, w, h));
}

} // namespace engine
