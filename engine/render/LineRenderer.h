#pragma once

#include "engine/core/Color.h"
#include "engine/render/BatchVertex.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// View: the ribbon turns to face the camera. TransformZ: it lies flat, facing along the object's forward
// axis.
enum class LineAlignment { View, TransformZ };
// Stretch: the texture spans the whole line once. Tile: it repeats every world unit of length.
enum class LineTextureMode { Stretch, Tile };

// A ribbon through a list of points, its width and colour running from the start to the end values by
// distance along the line. Round joins and caps get as many extra vertices as asked. Without a material
// nothing is drawn. The geometry is rebuilt for each camera into storage kept between frames.
class LineRenderer final : public Renderer {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<LineRenderer>& r);

    LineRenderer();

    [[nodiscard]] int positionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end; negative is 0.
    void SetPositionCount(int count);
    // Index outside 0..positionCount-1: error naming the object, no change.
    void SetPosition(int index, Vector3 position);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    [[nodiscard]] const std::vector<Vector3>& positions() const { return _positions; }

    [[nodiscard]] bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    [[nodiscard]] bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    [[nodiscard]] float startWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width < 0.0f ? 0.0f : width; }
    [[nodiscard]] float endWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width < 0.0f ? 0.0f : width; }
    [[nodiscard]] float widthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float m) { _widthMultiplier = m < 0.0f ? 0.0f : m; }
    [[nodiscard]] Color startColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    [[nodiscard]] Color endColor() const { return _endColor; }
    void SetEndColor(Color c) { _endColor = c; }
    [[nodiscard]] LineAlignment alignment() const { return _alignment; }
    void SetAlignment(LineAlignment a) { _alignment = a; }
    [[nodiscard]] LineTextureMode textureMode() const { return _textureMode; }
    void SetTextureMode(LineTextureMode m) { _textureMode = m; }
    [[nodiscard]] int numCornerVertices() const { return _numCornerVertices; }
    void SetNumCornerVertices(int n);
    [[nodiscard]] int numCapVertices() const { return _numCapVertices; }
    void SetNumCapVertices(int n);

    [[nodiscard]] Bounds bounds() const override;

    // The geometry of the last submitted view (for tests and tools).
    [[nodiscard]] const std::vector<BatchVertex>& BuiltVertices() const { return _vertices; }
    [[nodiscard]] const std::vector<uint32_t>& BuiltIndices() const { return _indices; }

protected:
    void Submit(RenderQueue& queue, const RenderView& view) override;

private:
    void Build(const RenderView& view);
    // A fan of triangles around center from direction a to direction b (the shorter way), `steps` slices.
    void AddFan(Vector3 center, Vector3 a, Vector3 b, float radius, int steps, float u, Color32 color);

    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    float _widthMultiplier = 1.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    LineAlignment _alignment = LineAlignment::View;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
    int _numCornerVertices = 0;
    int _numCapVertices = 0;

    std::vector<Vector3> _world;
    std::vector<float> _distance;
    std::vector<BatchVertex> _vertices;
    std::vector<uint32_t> _indices;
};

} // namespace engine
