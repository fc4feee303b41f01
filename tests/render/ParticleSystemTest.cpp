/*
 * Checks emission, lifetime, limits and repeatability of particle systems, mostly by counting live
 * particles after a number of stepped frames. The expected counts treat a frame as 1/60 s, so
 * changing the clock's step would change them.
 */
#include "RenderFixture.h"

#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;
using render_test::RenderFixture;

class ParticleSystemTest : public RenderFixture {
protected:
    ParticleSystem* MakeSystem() {
        GameObject* go = GameObject::Create("Sparks");
        // The object is inactive while the component is added, so play-on-awake can be switched
        // off before it takes effect; on an active object the system would already be playing.
        go->SetActive(false);
        ps = go->AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(false);
        go->SetActive(true);
        return ps;
    }
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, BurstsComeOutAtPlayAndRatesOverTime) {
    MakeSystem();
    ps->SetRateOverTime(0);
    ps->SetBursts({{0.0f, 30}, {0.5f, 5}});
    ps->SetStartLifetime(10);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
    Frame(29);
    EXPECT_EQ(ps->particleCount(), 30) << "0.48 s: the second burst is still to come";
    // Frame 31 ends at about 0.52 s, past the second burst at 0.5 s: 30 + 5 = 35.
    Frame(2);
    EXPECT_EQ(ps->particleCount(), 35);

    ps->Stop(true);
    ps->SetBursts({});
    ps->SetRateOverTime(12);
    ps->Play();
    Frame(60);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndStopEndsEmission) {
    MakeSystem();
    ps->SetRateOverTime(0);
    ps->SetStartLifetime(0.5f);
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->Play();
    ps->Emit(10);
    Frame(20);
    EXPECT_EQ(ps->particleCount(), 10);
    // 20 frames are 0.33 s, within the life of 0.5 s; 12 more make 0.53 s, past it.
    Frame(12);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->SetRateOverTime(60);
    ps->SetStartLifetime(5);
    ps->Stop(true);
    ps->Play();
    Frame(30);
    const int emitted = ps->particleCount();
    ps->Stop();
    Frame(30);
    EXPECT_EQ(ps->particleCount(), emitted) << "stopped: no new particles, the old ones live on";
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsAndPauseFreezes) {
    MakeSystem();
    ps->SetMaxParticles(5);
    ps->Play();
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 5);
    Frame();
    ASSERT_EQ(Drawn(RenderPass::Transparent).size(), 1u);
    // Five particles of four vertices each, in a single draw.
    EXPECT_EQ(Drawn(RenderPass::Transparent)[0].vertexCount, 20u);

    ps->Stop(true);
    ps->SetStartLifetime(0.1f);
    ps->Emit(3);
    // At normal speed 60 frames would far outlast the life of 0.1 s.
    world.TimeData().timeScale = 0.0f;
    Frame(60);
    EXPECT_EQ(ps->particleCount(), 3) << "game time stands still, so do the particles";
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // The particles are compared through the extents of their bounds. Clearing and reseeding first
    // makes each run independent of the one before. It reads ps when called, so it may be defined
    // before MakeSystem runs.
    auto positions = [&](uint32_t seed) {
        ps->Stop(true);
        ps->SetRandomSeed(seed);
        ps->Emit(3);
        Frame();
        return ps->bounds().extents;
    };
    MakeSystem();
    ps->SetStartSpeed(3);
    const Vector3 a = positions(7);
    const Vector3 b = positions(7);
    const Vector3 c = positions(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("Fx");
    auto* fx = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(fx->isPlaying());
}

} // namespace
