#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone };

// A simple particle system, drawn as camera-facing quads: particles are emitted at a rate and in bursts
// from a point, a sphere or a cone (along the object's forward axis), fly at their start speed under
// scaled gravity, fade from the start colour to the end colour and shrink or grow to the end size over
// their lifetime. Simulated once per rendered frame on game time, so it freezes while the game is paused.
// Storage for maxParticles is made when the system starts playing; nothing is allocated per frame.
class ParticleSystem final : public Renderer {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<ParticleSystem>& r);

    struct Burst {
        float time = 0.0f; // seconds into each cycle
        int count = 10;
        static void RegisterFields(FieldRegistry<Burst>& r);
    };

    ParticleSystem();

    void Play();
    // Stops emitting; live particles finish their lives unless clear.
    void Stop(bool clear = false);
    void Clear();
    // Emits now, whether playing or not.
    void Emit(int count);
    [[nodiscard]] bool isPlaying() const { return _playing; }
    [[nodiscard]] bool isEmitting() const { return _playing && (_loop || _time < _duration); }
    [[nodiscard]] int particleCount() const { return static_cast<int>(_particles.size()); }
    [[nodiscard]] float time() const { return _time; }

    [[nodiscard]] float duration() const { return _duration; }
    void SetDuration(float s) { _duration = s > 0.05f ? s : 0.05f; }
    [[nodiscard]] bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    [[nodiscard]] bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    [[nodiscard]] float startLifetime() const { return _startLifetime; }
    void SetStartLifetime(float s) { _startLifetime = s > 0.0f ? s : 0.001f; }
    [[nodiscard]] float startSpeed() const { return _startSpeed; }
    void SetStartSpeed(float v) { _startSpeed = v; }
    [[nodiscard]] float startSize() const { return _startSize; }
    void SetStartSize(float s) { _startSize = s < 0.0f ? 0.0f : s; }
    [[nodiscard]] float endSize() const { return _endSize; }
    void SetEndSize(float s) { _endSize = s < 0.0f ? 0.0f : s; }
    [[nodiscard]] Color startColor() const { return _startColor; }
    void SetStartColor(Color c) { _startColor = c; }
    [[nodiscard]] Color endColor() const { return _endColor; }
    void SetEndColor(Color c) { _endColor = c; }
    [[nodiscard]] float gravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float g) { _gravityModifier = g; }
    [[nodiscard]] int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int n);
    [[nodiscard]] float rateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float r) { _rateOverTime = r < 0.0f ? 0.0f : r; }
    [[nodiscard]] const std::vector<Burst>& bursts() const { return _bursts; }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }
    [[nodiscard]] ParticleShape shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    [[nodiscard]] float shapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float r) { _shapeRadius = r < 0.0f ? 0.0f : r; }
    [[nodiscard]] float coneAngle() const { return _coneAngle; }
    void SetConeAngle(float degrees) { _coneAngle = degrees; }
    [[nodiscard]] ParticleSystemSimulationSpace simulationSpace() const { return _space; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { _space = space; }
    // Same seed, same particles.
    void SetRandomSeed(uint32_t seed) { _random = seed ? seed : 1u; }

    [[nodiscard]] Bounds bounds() const override;
    void OnEnable() override;

    // The shared additive-free particle material with a soft round texture.
    [[nodiscard]] static std::shared_ptr<Material> DefaultMaterial();

protected:
    void PrepareFrame(float deltaTime) override;
    void Submit(RenderQueue& queue, const RenderView& view) override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
    };
    [[nodiscard]] float Random01();
    void Spawn(int count);

    float _duration = 5.0f;
    bool _loop = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _startSize = 1.0f;
    float _endSize = 1.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    float _gravityModifier = 0.0f;
    int _maxParticles = 1000;
    float _rateOverTime = 10.0f;
    std::vector<Burst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 1.0f;
    float _coneAngle = 25.0f;
    ParticleSystemSimulationSpace _space = ParticleSystemSimulationSpace::Local;

    bool _playing = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    uint32_t _random = 0x9E3779B9u;
    std::vector<Particle> _particles;
    QuadBatch _quads;
};

} // namespace engine
