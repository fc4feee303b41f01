// CharacterMotor: the sweep-and-slide move, steps, the ground probe and the moving body.
#include "engine/character/CharacterMotor.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Moves no longer than this count as none: it ends the slide loop, where it is compared squared,
// and it rejects a step-up whose forward leg is blocked.
constexpr float kMinMove = 1e-5f;
// The least a step-up must move forward so the capsule's round bottom gets over the edge at low speeds.
constexpr float kMinStepForward = 0.05f;

} // namespace

// Height of a point above the capsule's lowest point, along up.
static float HeightAboveFeet(Vector3 point, Vector3 bottomSphereCenter, float radius, Vector3 up) {
    // Adding the radius moves the zero from the sphere's centre to the lowest point: with radius
    // 0.5, a point 0.3 below the centre is 0.2 above the feet.
    return Vector3::Dot(point - bottomSphereCenter, up) + radius;
}

// Spends the displacement in rounds: sweep, advance to the hit, then redirect the rest along the
// surface. What is left after _maxMovementIterations rounds is dropped. The path is built in a
// local position and stored once at the end, while _baseVelocity is bent along the way so it
// agrees with the surfaces met.
void CharacterMotor::MoveAndSlide(Vector3 displacement, float /*deltaTime*/) {
    const Vector3 up = characterUp();
    // A motor that must leave the ground is treated as airborne, so neither step-ups nor the
    // flattening of walls below apply to it.
    const bool grounded = _lastGrounding.isStableOnGround && !MustUnground();
    Vector3 position = _transientPosition;
    Vector3 remaining = displacement;
    Vector3 previousNormal;
    bool hasPrevious = false;

    for (int i = 0; i < _maxMovementIterations && remaining.SqrMagnitude() > kMinMove * kMinMove; ++i) {
        const float distance = remaining.Magnitude();
        const Vector3 direction = remaining / distance;
        Hit hit;
        if (!Sweep(position, _transientRotation, direction, distance + kSkinWidth, hit)) {
            position += remaining;
            remaining = Vector3::Zero();
            break;
        }
        // Stops one skin width short of the surface. With a skin of 0.01, a move of 0.10 that hits
        // at 0.08 travels 0.07 and keeps 0.03. The lower bound prevents backing away when the
        // capsule is already inside the skin.
        const float travel = Mathf::Clamp(hit.distance - kSkinWidth, 0.0f, distance);
        position += direction * travel;
        remaining = direction * (distance - travel);

        const bool stableHit = IsStableOnNormal(hit.normal);
        // Only a grounded character meeting a steep face tries to step. A successful step makes
        // its own forward move, so the rest of the displacement is dropped, and _baseVelocity
        // stays as it was.
        if (!stableHit && grounded && _stepHandling && _maxStepHeight > 0.0f && IsStepOrLedge(hit, position) &&
            TryStepUp(position, direction, remaining.Magnitude(), hit)) {
            remaining = Vector3::Zero();
            break;
        }

        Vector3 normal = hit.normal;
        if (grounded && !stableHit) {
            // A grounded character is not lifted by walls and steep faces: treat them as vertical.
            Vector3 flat = Vector3::ProjectOnPlane(normal, up).Normalized();
            // A normal parallel to up, as from a level ceiling, has no horizontal part, so the
            // original normal is kept.
            if (flat.SqrMagnitude() > 0.0f)
                normal = flat;
        }
        if (grounded && stableHit) {
            // Onto a slope it can stand on: keep the heading, follow the new surface.
            remaining = GetDirectionTangentToSurface(remaining, normal) * remaining.Magnitude();
            // Scaled by the old length, because a plain projection as in the last branch would
            // lose speed at each change of slope.
            _baseVelocity = GetDirectionTangentToSurface(_baseVelocity, normal) * _baseVelocity.Magnitude();
        } else if (hasPrevious && Vector3::Dot(previousNormal, normal) < 0.999f &&
                   Vector3::Dot(Vector3::ProjectOnPlane(remaining, normal), previousNormal) < 0.0f) {
            // Caught in a crease between two faces: only the line along both remains.
            Vector3 crease = Vector3::Cross(previousNormal, normal).Normalized();
            // Reached only when the normals differ by more than about 2.6 degrees (dot below
            // 0.999) and sliding on the new face would push back into the previous one. Between
            // two upright walls the crease is vertical, so a level move ends here.
            remaining = crease * Vector3::Dot(remaining, crease);
            _baseVelocity = crease * Vector3::Dot(_baseVelocity, crease);
        } else {
            remaining = Vector3::ProjectOnPlane(remaining, normal);
            float into = Vector3::Dot(_baseVelocity, normal);
            // Only motion into the surface is removed: velocity (3, 0, 1) against normal (-1, 0,
            // 0) gives -3 and becomes (0, 0, 1). Motion already leaving the surface is kept.
            if (into < 0.0f)
                _baseVelocity -= normal * into;
        }
        // Stores the normal actually used, flattened or not, for the crease test of the next
        // round.
        previousNormal = normal;
        hasPrevious = true;
    }
    _transientPosition = position;
}

bool CharacterMotor::IsStepOrLedge(const Hit& hit, Vector3 position) const {
    Vector3 bottom, top;
    CapsuleEnds(position, _transientRotation, bottom, top);
    // Contacts within the skin belong to the floor, and contacts above the step height are walls.
    // With a step of 0.3 and a skin of 0.01, heights above 0.01 and up to 0.31 pass.
    float height = HeightAboveFeet(hit.point, bottom, Shape().radius, characterUp());
    return height > kSkinWidth && height <= _maxStepHeight + kSkinWidth;
}

// Up by the step height (or less under a ceiling), forward, then down onto stable ground no lower than
// where it started. Any failing leg leaves position as it was.
bool CharacterMotor::TryStepUp(Vector3& position, Vector3 direction, float distance, const Hit& /*obstruction*/) {
    const Vector3 up = characterUp();
    const Vector3 forward = Vector3::ProjectOnPlane(direction, up).Normalized();
    if (forward.SqrMagnitude() == 0.0f)
        return false;
    Hit hit;
    float rise = _maxStepHeight;
    if (Sweep(position, _transientRotation, up, _maxStepHeight + kSkinWidth, hit))
        rise = Mathf::Max(0.0f, hit.distance - kSkinWidth);
    if (rise <= kSkinWidth)
        return false;
    const Vector3 raised = position + up * rise;

    // The forward leg can exceed the distance asked for: a remainder of 0.01 still reaches for
    // 0.05.
    const float reach = Mathf::Max(distance, kMinStepForward);
    float advance = reach;
    if (Sweep(raised, _transientRotation, forward, reach + kSkinWidth, hit))
        advance = Mathf::Max(0.0f, hit.distance - kSkinWidth);
    if (advance <= kMinMove)
        return false;
    const Vector3 ahead = raised + forward * advance;

    // The capsule floats a skin width above its floor, so the way down from the raised position is
    // rise plus one skin; the second skin makes sure that floor is still found.
    if (!Sweep(ahead, _transientRotation, -up, rise + kSkinWidth * 2.0f, hit) || !IsStableOnNormal(hit.normal))
        return false;
    const Vector3 landed = ahead - up * Mathf::Max(0.0f, hit.distance - kSkinWidth);
    // Coming down at the starting level is not a step; refusing it lets MoveAndSlide slide along
    // the obstruction instead.
    if (Vector3::Dot(landed - position, up) <= kSkinWidth)
        return false;
    position = landed;
    return true;
}

// Rebuilds _grounding from one downward sweep. Finding ground and standing on it are separate
// results: a face too steep to stand on still fills in the normal, point and collider but leaves
// isStableOnGround false.
void CharacterMotor::ProbeGround(float /*deltaTime*/) {
    _grounding = CharacterGroundingReport{};
    // The empty report stands, so a character taking off is not pulled back to the ground it just
    // left.
    if (MustUnground())
        return;
    const Vector3 up = characterUp();
    const bool wasStable = _lastGrounding.isStableOnGround;
    // Standing characters reach down a step to stay on stairs and slopes; falling ones only touch.
    float probe = kSkinWidth * 2.0f + Mathf::Max(_groundDetectionExtraDistance, 0.0f);
    // With a step of 0.3, a skin of 0.01 and no extra distance, a falling character probes 0.02
    // and a standing one 0.31.
    if (wasStable && _groundSnapping)
        probe = Mathf::Max(probe, _maxStepHeight + kSkinWidth);
    Hit hit;
    if (!Sweep(_transientPosition, _transientRotation, -up, probe, hit))
        return;
    _grounding.foundAnyGround = true;
    _grounding.groundNormal = hit.normal;
    _grounding.groundPoint = hit.point;
    _grounding.groundCollider = hit.collider;
    if (!IsStableOnNormal(hit.normal))
        return;
    // How far to drop so that one skin width remains. It is negative when the capsule is closer
    // than that, and the move below then lifts it.
    const float gap = hit.distance - kSkinWidth;
    // Extra detection distance can find ground a falling character has yet to reach. Such ground
    // is reported but not snapped to, so the fall goes on.
    const bool snap = (wasStable && _groundSnapping) || gap <= kSkinWidth * 2.0f;
    if (!snap) {
        _grounding.snappingPrevented = true;
        return;
    }
    _transientPosition -= up * gap;
    _grounding.isStableOnGround = true;
    if (!wasStable) {
        // Landing: the fall ends here.
        float along = Vector3::Dot(_baseVelocity, up);
        // Only the downward part is removed; horizontal speed carries through the landing.
        if (along < 0.0f)
            _baseVelocity -= up * along;
    }
}

// Chooses the body that RideMovingBody will follow. It reads _grounding, so it depends on a
// finished ProbeGround; without stable ground the choice is null and the ride ends.
void CharacterMotor::UpdateMovingBody(float /*deltaTime*/) {
    Rigidbody* under = nullptr;
    if (_moveWithMovingBodies && _grounding.isStableOnGround)
        if (Collider* ground = _grounding.groundCollider.Get())
            under = ground->attachedRigidbody();
    if (under == _movingBody.Get())
        return;
    // Stepping off a body, into the air or onto another, adds its last carrying velocity to the
    // character's own. This must come before the reset below.
    if (_movingBody && _preserveMovingBodyMomentum)
        _baseVelocity += _movingBodyVelocity;
    _movingBody = under;
    _movingBodyVelocity = Vector3::Zero();
    if (under) {
        // The starting pose for the next ride; with an older one the first ride would apply motion
        // from before the character stood here.
        _movingBodyPosition = under->position();
        _movingBodyRotation = under->rotation();
    }
}

void CharacterMotor::RideMovingBody(float deltaTime) {
    Rigidbody* body = _movingBody.Get();
    if (!body || !_moveWithMovingBodies || deltaTime <= 0.0f) {
        _movingBodyVelocity = Vector3::Zero();
        return;
    }
    const Vector3 position = body->position();
    const Quaternion rotation = body->rotation();
    const Quaternion turn = (rotation * Quaternion::Inverse(_movingBodyRotation)).Normalized();
    // Turns the character's offset around the body, then adds the body's new position. A body
    // sliding from x 10 to 10.1 takes a character from 12 to 12.1, which over 0.02 s is a velocity
    // of 5.
    const Vector3 carried = position + turn * (_transientPosition - _movingBodyPosition);
    _movingBodyVelocity = (carried - _transientPosition) / deltaTime;
    _transientPosition = carried;
    // Turn with the body about the character's own up only; it stays upright.
    const Vector3 up = characterUp();
    const Vector3 facing = Vector3::ProjectOnPlane(characterForward(), up);
    const Vector3 turned = Vector3::ProjectOnPlane(turn * characterForward(), up);
    // A forward almost parallel to up has no heading to compare, so the rotation is then left
    // alone.
    if (facing.SqrMagnitude() > 1e-8f && turned.SqrMagnitude() > 1e-8f)
        _transientRotation = (Quaternion::FromToRotation(facing, turned) * _transientRotation).Normalized();
    _movingBodyPosition = position;
    _movingBodyRotation = rotation;
}

// Measures how far the body's transform has turned since the previous call, apart from the physics
// pose that RideMovingBody uses.
void CharacterMotor::TrackMovingBodyFrame() {
    Rigidbody* body = _movingBody.Get();
    if (!body) {
        _frameBody.Reset();
        _movingBodyRotationDelta = Quaternion::Identity();
        return;
    }
    const Quaternion now = body->transform().rotation();
    // On first sight of a body there is no earlier rotation of its own to compare with, so the
    // delta starts at identity.
    if (_frameBody.Get() != body) {
        _frameBody = body;
        _movingBodyRotationDelta = Quaternion::Identity();
    } else {
        _movingBodyRotationDelta = (now * Quaternion::Inverse(_frameBodyRotation)).Normalized();
    }
    _frameBodyRotation = now;
}

} // namespace engine
