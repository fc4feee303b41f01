/*
 * Builds the mesh of a UI rectangle: a whole quad, a bar cut from one side, or a pie cut. Property
 * setters store their value and mark the vertices dirty; OnPopulateMesh then picks the shape and
 * describes it as a polygon in the unit square. AddNormalisedPolygon maps the same points onto
 * both the drawing rect and the uv rect, so a partial fill uncovers the texture instead of
 * squeezing it. The native size feeds the preferred layout size as well as the preserved aspect.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

#include <cmath>


namespace engine {
namespace {

constexpr float kDegToRad = Mathf::Deg2Rad;

// Where a ray from `c` at `angle` degrees leaves the unit square.
Vector2 RayToSquareEdge(Vector2 c, float angle) {
    const Vector2 d(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad));
    float t = Mathf::Infinity;
    // Near-zero components are skipped, not just zero ones: at 90 degrees the float cosine is a
    // tiny non-zero number, and from a corner with x = 0 it could give t = 0 and collapse the ray
    // onto its origin. The smaller t wins, as that side is hit first.
    if (d.x > 1e-6f)
        t = Mathf::Min(t, (1.0f - c.x) / d.x);
    else if (d.x < -1e-6f)
        t = Mathf::Min(t, -c.x / d.x);
    if (d.y > 1e-6f)
        t = Mathf::Min(t, (1.0f - c.y) / d.y);
    else if (d.y < -1e-6f)
        t = Mathf::Min(t, -c.y / d.y);
    if (!std::isfinite(t))
        t = 0.0f;
    return {Mathf::Clamp01(c.x + d.x * t), Mathf::Clamp01(c.y + d.y * t)};
}

// Progress of `angle` along a sweep that starts at `start` and turns by `sign` (+1 counter-clockwise).
float Progress(float angle, float start, float sign) {
    float p = (angle - start) * sign;
    p = std::fmod(p, 360.0f);
    // fmod keeps the sign of its input, so negatives are shifted into 0..360. With start 90 and
    // sign -1, an angle of 45 gives 45, while 135 gives -45 and so 315.
    if (p < 0.0f)
        p += 360.0f;
    return p;
}

} // namespace

void Image::SetType(Type type) {
    _type = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    const float clamped = Mathf::Clamp01(amount);
    // Compared after clamping, so going from 0 to -0.5 marks nothing dirty.
    if (clamped == _fillAmount)
        return;
    _fillAmount = clamped;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    _fillClockwise = clockwise;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}

void Image::SetTexture(std::shared_ptr<const Texture2D> texture, Rect uvRect) {
    _texture = std::move(texture);
    _uvRect = uvRect;
    SetVerticesDirty();
    // The preferred size comes from the texture and uv rect, so the layout has to follow, not only
    // the mesh.
    SetLayoutDirty();
}

Vector2 Image::nativeSize() const {
    // A 256x128 texture with a uv rect 0.5 wide and 1 high gives 128x128.
    if (_texture)
        return {static_cast<float>(_texture->width()) * _uvRect.width,
                static_cast<float>(_texture->height()) * _uvRect.height};
    return Vector2::Zero();
}

void Image::SetNativeSize() {
    const Vector2 size = nativeSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    RectTransform& rt = rectTransform();
    // The anchors are brought together so that the size delta alone sets the size, with no stretch
    // from the parent added.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(size);
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform().rect();
    const Vector2 native = nativeSize();
    if (!_preserveAspect || native.x <= 0.0f || native.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float aspect = native.x / native.y;
    const Vector2 pivot = rectTransform().pivot();
    // The rect is too wide for the picture, so the height stays and the spare width is split by
    // the pivot. A 200x100 rect with a square texture draws 100 wide, moved by 50 at pivot 0.5 and
    // by 0 at pivot 0.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::AddNormalisedPolygon(VertexHelper& vh, const Vector2* points, int count) const {
    const Rect r = DrawingRect();
    const Color32 c = Color32::FromColor(color());
    // Indices are offset by the vertices already in the helper, so the polygon can be appended to
    // other geometry.
    const auto start = static_cast<uint32_t>(vh.currentVertCount());
    for (int i = 0; i < count; ++i) {
        const Vector2 n = points[i];
        vh.AddVert({r.x + n.x * r.width, r.y + n.y * r.height}, c,
                   {_uvRect.x + n.x * _uvRect.width, _uvRect.y + n.y * _uvRect.height});
    }
    // Fan from the first point: every shape here is star-shaped around it.
    for (int i = 1; i + 1 < count; ++i)
        vh.AddTriangle(start, start + static_cast<uint32_t>(i), start + static_cast<uint32_t>(i + 1));
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (_type != Type::Filled || _fillAmount >= 1.0f) {
        const Vector2 quad[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        AddNormalisedPolygon(vh, quad, 4);
        return;
    }
    if (_fillAmount <= 0.0f)
        return;
    const float f = _fillAmount;
    if (_fillMethod == FillMethod::Horizontal) {
        // Origin 1 grows from the far side: 0.25 covers x from 0.75 to 1. Any other origin value
        // counts as 0.
        const float x0 = _fillOrigin == 1 ? 1.0f - f : 0.0f;
        const Vector2 quad[4] = {{x0, 0}, {x0, 1}, {x0 + f, 1}, {x0 + f, 0}};
        AddNormalisedPolygon(vh, quad, 4);
        return;
    }
    if (_fillMethod == FillMethod::Vertical) {
        const float y0 = _fillOrigin == 1 ? 1.0f - f : 0.0f;
        const Vector2 quad[4] = {{0, y0}, {0, y0 + f}, {1, y0 + f}, {1, y0}};
        AddNormalisedPolygon(vh, quad, 4);
        return;
    }
    AddRadial(vh);
}

void Image::AddRadial(VertexHelper& vh) const {
    // Centre of the cut and the direction it starts from, for the counter-clockwise-most start; a
    // clockwise fill starts from the other end of the same range.
    Vector2 centre(0.5f, 0.5f);
    float rangeStart = 0.0f; // angle of the range's counter-clockwise start
    float range = 360.0f;
    // Wraps any integer into 0..3, negatives included (-1 becomes 3), so the table lookups below
    // stay in bounds.
    const int origin = ((_fillOrigin % 4) + 4) % 4;
    if (_fillMethod == FillMethod::Radial90) {
        static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kStarts[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        centre = kCorners[origin];
        rangeStart = kStarts[origin];
        range = 90.0f;
    } else if (_fillMethod == FillMethod::Radial180) {
        static constexpr Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kStarts[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        centre = kEdges[origin];
        rangeStart = kStarts[origin];
        range = 180.0f;
    } else {
        static constexpr float kSides[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        rangeStart = kSides[origin];
    }
    const float sweep = range * _fillAmount;
    // Clockwise turns towards smaller angles; for the partial ranges it starts from the range's far end.
    float start = rangeStart;
    float sign = 1.0f;
    if (_fillClockwise) {
        sign = -1.0f;
        // A full circle begins at the same angle in both directions, so only partial ranges move
        // to their far end.
        if (range < 360.0f)
            start = rangeStart + range;
    }
    // At most seven are used: the centre, the two ray ends and four corners.
    Vector2 points[8];
    int count = 0;
    points[count++] = centre;
    points[count++] = RayToSquareEdge(centre, start);
    // Corners strictly inside the sweep, in sweep order.
    static constexpr Vector2 kSquare[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    float progress[4];
    int order[4];
    int corners = 0;
    for (const Vector2& corner : kSquare) {
        const Vector2 d = corner - centre;
        // For a 90 degree cut the centre is itself a corner, which has no direction from there and
        // is already the first point.
        if (d.SqrMagnitude() < 1e-12f)
            continue;
        const float p = Progress(std::atan2(d.y, d.x) * Mathf::Rad2Deg, start, sign);
        // A corner lying on either end of the sweep is dropped, since the ray there already yields
        // that point and a duplicate would add an empty triangle.
        if (p <= 1e-4f || p >= sweep - 1e-4f)
            continue;
        // Insertion sort by progress, as the fan needs its points in sweep order. For a clockwise
        // 360 cut from origin 0 at half fill, start is 270 and sweep 180: corner (0,0) has
        // progress 45 and (0,1) has 135, the others lie beyond 180, and the left half is drawn.
        int at = corners++;
        while (at > 0 && progress[at - 1] > p) {
            progress[at] = progress[at - 1];
            order[at] = order[at - 1];
            --at;
        }
        progress[at] = p;
        order[at] = static_cast<int>(&corner - kSquare);
    }
    for (int i = 0; i < corners; ++i)
        points[count++] = kSquare[order[i]];
    points[count++] = RayToSquareEdge(centre, start + sign * sweep);
    AddNormalisedPolygon(vh, points, count);
}

} // namespace engine
