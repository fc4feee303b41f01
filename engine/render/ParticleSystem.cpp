/*
 * Simulates particles on the CPU and hands them over as one batch of camera-facing quads.
 * PrepareFrame ages and moves the live particles, then works out how many new ones the rate and
 * the bursts call for; Play, Emit and PrepareFrame create them through Spawn, which enforces the
 * cap. Submit only reads the particles and rebuilds the quads for the given view. Positions and
 * velocities are stored in the simulation space, so bounds and Submit convert positions to world
 * space when that space is Local.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderView.h"
#include "engine/render/SharedDefault.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = -9.81f;

// The static pointer is weak, so it does not keep the texture alive by itself; the default
// material holds it.
std::shared_ptr<const Texture2D> SoftDot() {
    static std::weak_ptr<const Texture2D> cache;
    return SharedDefault(cache, []() -> std::shared_ptr<const Texture2D> {
        auto texture = std::make_shared<Texture2D>(32, 32, "Default-Particle");
        std::vector<Color32> pixels(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.96875 and x = 15 gives
                // -0.03125.
                const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
                // Opacity falls to 0 at distance 1 from the centre, and the clamp keeps the
                // corners beyond it at 0. Squaring softens the edge: pixel (15, 15) has a of about
                // 0.956 and alpha 232.
                const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                pixels[static_cast<size_t>(y * 32 + x)] =
                    Color32(255, 255, 255, static_cast<uint8_t>(a * a * 255.0f));
            }
        (void)texture->SetPixels32(std::move(pixels));
        return texture;
    });
}
} // namespace

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() {
    static std::weak_ptr<Material> cache;
    return SharedDefault(cache, [] {
        auto material =
            std::make_shared<Material>(Shader::Find("Particles/Standard Unlit"), "Default-Particle");
        material->SetMainTexture(SoftDot());
        return material;
    });
}

ParticleSystem::ParticleSystem() {
    SetSharedMaterial(DefaultMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
}

// A negative limit becomes 0. Lowering the limit drops particles from the end of the list at once.
void ParticleSystem::SetMaxParticles(int n) {
    _maxParticles = std::max(0, n);
    if (static_cast<int>(_particles.size()) > _maxParticles)
        _particles.resize(static_cast<size_t>(_maxParticles));
}

// A system that is still playing when enabled again carries on without a restart.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_playOnAwake && !_playing)
        Play();
}

void ParticleSystem::Play() {
    _particles.reserve(static_cast<size_t>(_maxParticles));
    _quads.Reserve(static_cast<size_t>(_maxParticles));
    // Only a start from the stopped state rewinds the clock; calling Play() while playing keeps
    // the time and the fractional emission.
    if (!_playing) {
        _time = 0.0f;
        _emitDebt = 0.0f;
    }
    _playing = true;
    // Bursts at time 0 come out at once, as a designer expects from Play().
    for (const Burst& b : _bursts)
        if (b.time <= 0.0f)
            Spawn(b.count);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    _particles.reserve(static_cast<size_t>(_maxParticles));
    _quads.Reserve(static_cast<size_t>(_maxParticles));
    Spawn(count);
}

float ParticleSystem::Random01() {
    // xorshift32: each system has its own sequence, so particles never disturb the game's random numbers.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

// Particles beyond the cap are dropped, not queued for later.
void ParticleSystem::Spawn(int count) {
    const Transform& t = transform();
    const bool world = _space == ParticleSystemSimulationSpace::World;
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
        Vector3 dir;
        Vector3 offset;
        // A uniform height u with a uniform angle phi spreads directions evenly over the sphere,
        // without crowding at the poles.
        const float u = Random01() * 2.0f - 1.0f;
        const float phi = Random01() * Mathf::PI * 2.0f;
        const float s = std::sqrt(std::max(0.0f, 1.0f - u * u));
        const Vector3 onSphere{s * std::cos(phi), s * std::sin(phi), u};
        switch (_shape) {
        case ParticleShape::Point:
            dir = onSphere;
            break;
        case ParticleShape::Sphere:
            dir = onSphere;
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            offset = onSphere * (_shapeRadius * std::cbrt(Random01()));
            break;
        case ParticleShape::Cone: {
            // Around +Z (the object's forward), within the cone's half-angle.
            const float maxCos = std::cos(Mathf::Clamp(_coneAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
            // Uniform in the cosine, so directions cover the cap evenly. At 60 degrees maxCos is
            // 0.5, and a draw of 0.5 gives z = 0.75.
            const float z = maxCos + (1.0f - maxCos) * Random01();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(phi), r * std::sin(phi), z};
            // The square root fills the disc evenly: a draw of 0.25 lands at half the radius.
            // Sharing phi with the direction makes particles lean outwards from where they start.
            const float radius = _shapeRadius * std::sqrt(Random01());
            offset = {radius * std::cos(phi), radius * std::sin(phi), 0.0f};
            break;
        }
        }
        Particle p;
        // World particles take the object's pose only here, so moving the object later leaves them
        // behind; local ones follow it.
        p.position = world ? t.TransformPoint(offset) : offset;
        p.velocity = (world ? t.TransformDirection(dir) : dir) * _startSpeed;
        p.age = 0.0f;
        p.lifetime = _startLifetime;
        _particles.push_back(p);
    }
}

void ParticleSystem::PrepareFrame(float dt) {
    if (!isActiveAndEnabled())
        return;
    // A stopped system still runs while time advances, so that its live particles can finish.
    if (dt <= 0.0f && !_playing)
        return;
    // Age and move; dead particles are swapped out (order does not matter, drawing sorts nothing).
    const Vector3 gravity = Vector3(0.0f, kGravity * _gravityModifier, 0.0f);
    // Gravity points down in the world, so for local particles it is turned into the object's axes
    // to match their stored velocities.
    const Vector3 localGravity = _space == ParticleSystemSimulationSpace::World
                                     ? gravity
                                     : transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles.back();
            _particles.pop_back();
            // The index stays put because the particle swapped into this place has not been aged
            // yet.
            continue;
        }
        p.velocity += localGravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_playing)
        return;
    const float before = _time;
    _time += dt;
    // After the last cycle nothing more is emitted, but the system counts as playing until its
    // last particle dies.
    if (!_loop && before >= _duration) {
        if (_particles.empty())
            _playing = false;
        return;
    }
    // A step that crosses the end of a single cycle emits only for the part inside it: with
    // duration 5, before 4.99 and dt 0.02, that is 0.01 s.
    const float emitting = _loop ? dt : std::min(dt, _duration - before);
    _emitDebt += _rateOverTime * emitting;
    // Carries the fraction over between frames. At 10 per second and 0.016 s a frame the debt
    // grows by 0.16, so the seventh frame reaches 1.12, spawns one and keeps 0.12.
    const int whole = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(whole);
    Spawn(whole);
    // Bursts whose time falls in (before, now], cycle by cycle.
    for (const Burst& b : _bursts) {
        if (b.time <= 0.0f)
            continue;
        const float cycleStart = _loop ? std::floor(before / _duration) * _duration : 0.0f;
        // Starts from the cycle that held the previous time, so a step across a cycle boundary
        // also sees the next one. With duration 5, burst time 0.05 and a step from 9.9 to 10.1,
        // 5.05 is skipped as past and 10.05 fires.
        for (float at = cycleStart + b.time; at <= _time; at += _duration) {
            if (at > before)
                Spawn(b.count);
            if (!_loop)
                break;
        }
    }
}

Bounds ParticleSystem::bounds() const {
    const bool world = _space == ParticleSystemSimulationSpace::World;
    const Matrix4x4& m = WorldMatrix();
    // With no particles the box sits at the object's position, which is included in the box in any
    // case.
    Bounds b{transform().position(), Vector3::Zero()};
    for (const Particle& p : _particles)
        b.Encapsulate(world ? p.position : m.MultiplyPoint3x4(p.position));
    const float pad = std::max(_startSize, _endSize) * 0.5f;
    b.extents += Vector3(pad, pad, pad);
    return b;
}

void ParticleSystem::Submit(RenderQueue& queue, const RenderView& view) {
    const std::shared_ptr<Material>& material = sharedMaterial();
    if (!material || _particles.empty())
        return;
    const bool world = _space == ParticleSystemSimulationSpace::World;
    const Matrix4x4& m = WorldMatrix();
    _quads.Clear();
    const Rect uv(0, 0, 1, 1);
    for (const Particle& p : _particles) {
        // Runs from 0 at birth towards 1, where PrepareFrame removes the particle.
        const float t = p.age / p.lifetime;
        const float half = Mathf::Lerp(_startSize, _endSize, t) * 0.5f;
        const Color32 color = Color32::FromColor(Color::Lerp(_startColor, _endColor, t));
        const Vector3 c = world ? p.position : m.MultiplyPoint3x4(p.position);
        // The quad is spanned by the view's own axes, which makes it face the camera; half the
        // size goes to each side of the centre.
        const Vector3 r = view.right * half;
        const Vector3 u = view.up * half;
        _quads.Add(c - r - u, c - r + u, c + r + u, c + r - u, uv, color);
    }
    DrawItem item;
    FillCommon(item);
    item.material = material.get();
    item.vertices = _quads.vertices();
    item.indices = _quads.indices();
    item.transparent = true;
    item.doubleSided = true;
    // The whole system has one depth, taken at the object's position, so it is ordered against
    // other draws as a unit.
    item.viewDepth = view.Depth(transform().position());
    queue.Add(item);
}

} // namespace engine
