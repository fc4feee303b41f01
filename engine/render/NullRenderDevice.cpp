/*
 * Records frames, passes and draws instead of rendering them. BeginFrame drops the previous lists,
 * BeginPass sets the state that following Draw calls are tagged with, and the running totals carry
 * on across frames.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/Material.h"

namespace engine {

void NullRenderDevice::BeginFrame(const FrameSetup& frame) {
    _frame = frame;
    _draws.clear();
    _passes.clear();
    ++_framesBegun;
}

void NullRenderDevice::BeginPass(const PassSetup& pass) {
    _current = pass;
    // View and light are replaced only when the pass brings them, and BeginFrame doesn't reset
    // them, so the last values remain readable through later passes and frames.
    if (pass.view)
        _view = *pass.view;
    if (pass.light)
        _light = *pass.light;
    _passes.push_back(RecordedPass{
        .pass = pass.pass,
        .clearColor = pass.view && pass.view->clearColor,
        .clearDepth = pass.view && pass.view->clearDepth,
        .cameraPosition = pass.view ? pass.view->cameraPosition : Vector3::Zero(),
        .outlineColor = pass.outlineColor,
    });
}

// A draw carries no pass of its own; pass and outline colour come from the latest BeginPass, which
// must precede it. The material's colour is copied, so later edits don't alter the record.
void NullRenderDevice::Draw(const DrawItem& item) {
    _draws.push_back(RecordedDraw{
        .pass = _current.pass,
        .renderer = item.renderer,
        .material = item.material,
        .mesh = item.mesh,
        .subMesh = item.subMesh,
        .vertexCount = item.vertices.size(),
        .indexCount = item.indices.size(),
        .model = item.model,
        .renderingLayerMask = item.renderingLayerMask,
        .color = item.material ? item.material->color() : Color::White(),
        .outlineColor = _current.outlineColor,
        .sortingOrder = item.sortingOrder,
        .firstVertexColor = item.vertices.empty() ? Color32() : item.vertices.front().color,
        .texture = item.texture,
    });
    ++_totalDraws;
}

std::vector<NullRenderDevice::RecordedDraw> NullRenderDevice::DrawsIn(RenderPass pass) const {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw& d : _draws)
        if (d.pass == pass)
            out.push_back(d);
    return out;
}

bool NullRenderDevice::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    // Outputs are cleared even though the call fails, so a caller can't mistake old contents for
    // an image.
    width = height = 0;
    rgba.clear();
    return false;
}

} // namespace engine
