/*
 * Checks which sounds are started, and when, by reading the play records of a null audio device
 * instead of listening to output. RecordingAudio installs that device in the world and counts
 * plays per clip; SoundRig builds a sound manager whose sources each have a clip of their own. The
 * audio system has to be in the world before a rig is enabled, since the music starts at that
 * moment. Scoring is static state that gates the fracture sounds, while the two mute flags come
 * from the settings record.
 */
#include "game/Sounds/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "game/GameFlow/GameFlowManager.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tumblewick;
using engine::AudioClip;
using engine::AudioSource;

// Plays to the null device, which records every clip it is asked to play.
struct RecordingAudio {
    explicit RecordingAudio(engine::World& world) {
        auto owned = std::make_unique<engine::NullAudioDevice>();
        // The raw pointer is taken before ownership moves to the audio system. It stays usable
        // only as long as the world keeps that system.
        device = owned.get();
        world.AddSystem<engine::AudioSystem>(std::move(owned));
    }
    // How often the clip was started.
    [[nodiscard]] int Plays(const std::shared_ptr<AudioClip>& clip) const {
        int n = 0;
        // Adds 1 for each record whose clip is this very object, so two clips with equal samples
        // are still counted apart.
        for (const auto& p : device->Plays())
            n += p.clip == clip.get();
        return n;
    }
    engine::NullAudioDevice* device = nullptr;
};

// A sound manager with a looping music source, a money source and three fracture sources, each with a
// clip of its own so the device's records tell them apart. `leaveOut` empties one of them.
class SoundRig {
public:
    enum class Missing { None, Music, Money, SecondFracture };

    explicit SoundRig(Missing leaveOut = Missing::None) {
        engine::GameObject* go = engine::GameObject::Create("Sounds");
        // Inactive until the sources are in place, because enabling is when the manager applies
        // the saved music mute and the music begins.
        go->SetActive(false);
        manager = go->AddComponent<SoundManager>();
        if (leaveOut != Missing::Music)
            manager->_music = Source(*go, music, true);
        if (leaveOut != Missing::Money)
            manager->_moneySound = Source(*go, money, false);
        // A left-out fracture source becomes an empty reference in slot 1 instead of a shorter
        // list, so the third source keeps index 2.
        for (size_t i = 0; i < fractures.size(); ++i)
            manager->_fractureSound.push_back(leaveOut == Missing::SecondFracture && i == 1
                                                  ? engine::Ref<AudioSource>()
                                                  : Source(*go, fractures[i], false));
        go->SetActive(true);
    }

    static std::shared_ptr<AudioClip> Clip(const char* name) {
        return AudioClip::Create(name, std::vector<float>(4800, 0.25f), 1, 48000);
    }

    std::shared_ptr<AudioClip> music = Clip("Music");
    std::shared_ptr<AudioClip> money = Clip("Money");
    std::vector<std::shared_ptr<AudioClip>> fractures = {Clip("Crack1"), Clip("Crack2"), Clip("Crack3")};
    SoundManager* manager = nullptr;

private:
    static AudioSource* Source(engine::GameObject& owner, const std::shared_ptr<AudioClip>& clip, bool loop) {
        engine::GameObject* go = engine::GameObject::Create(clip->Name());
        go->transform().SetParent(&owner.transform());
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        // Only the looping source, the music, starts by itself. The money and fracture sources
        // stay silent until the manager is asked for them.
        source->SetPlayOnAwake(loop);
        return source;
    }
};

class SoundManagerTest : public game_tests::SavedGameTest {
protected:
    // A fixed seed makes the random choice of fracture sounds the same on each run.
    SoundManagerTest() { engine::Random::InitState(7); }
    // The flag is static and would outlive the test, letting fractures sound in a later test that
    // expects scoring to be off.
    ~SoundManagerTest() override { GameFlowManager::SetScoringEnabled(false); }
    SettingsData& settings() { return *save->SettingsData; }
    RecordingAudio audio{*world};
};

TEST_F(SoundManagerTest, FracturesPlayEveryVariantWhileScoringAndNoneWhileScoringIsOff) {
    SoundRig rig;
    for (int i = 0; i < 20; ++i)
        rig.manager->InvokeFractureSound();
    for (const auto& clip : rig.fractures)
        EXPECT_EQ(audio.Plays(clip), 0) << "scoring is off";

    GameFlowManager::SetScoringEnabled(true);
    // With three variants, 60 requests average 20 plays each, so more than 5 is a loose lower
    // limit. The total of 60 shows that each request starts exactly one clip.
    for (int i = 0; i < 60; ++i)
        rig.manager->InvokeFractureSound();
    int total = 0;
    for (const auto& clip : rig.fractures) {
        EXPECT_GT(audio.Plays(clip), 5) << clip->Name() << " is never picked";
        total += audio.Plays(clip);
    }
    EXPECT_EQ(total, 60);
}

TEST_F(SoundManagerTest, MutedEffectsAreSilentWhileTheMusicPlaysOnAndTheMusicMuteActsAtOnce) {
    SoundRig rig;
    // An effect another component plays on its own source (the roulette's tick).
    auto* otherSource = engine::GameObject::Create("Roulette")->AddComponent<AudioSource>();
    const std::shared_ptr<AudioClip> tick = SoundRig::Clip("Tick");
    GameFlowManager::SetScoringEnabled(true);
    EXPECT_EQ(audio.Plays(rig.music), 1);
    settings().SetIsFxMute(true);
    rig.manager->InvokeFractureSound();
    rig.manager->InvokeMoneyInteractionSound();
    // The static call takes a source the manager does not own, so the effects mute has to hold for
    // other components' sounds too.
    SoundManager::PlayEffectOnce(*otherSource, tick);
    EXPECT_EQ(audio.device->Plays().size(), 1u) << "only the music was ever started";
    EXPECT_TRUE(rig.manager->_music->isPlaying());
    EXPECT_FALSE(rig.manager->_music->mute());

    settings().SetIsFxMute(false); // read at the next request
    rig.manager->InvokeMoneyInteractionSound();
    SoundManager::PlayEffectOnce(*otherSource, tick);
    // One play, not two: a request made while muted is dropped and not caught up on after
    // unmuting.
    EXPECT_EQ(audio.Plays(rig.money), 1);
    EXPECT_EQ(audio.Plays(tick), 1);

    settings().SetIsMusicMute(true);
    EXPECT_TRUE(rig.manager->_music->mute());
    EXPECT_TRUE(rig.manager->_music->isPlaying()) << "muted, not stopped";
    settings().SetIsMusicMute(false);
    EXPECT_FALSE(rig.manager->_music->mute());
}

// Enabling must apply the saved flag itself, since no change event follows it. After the manager
// is disabled, clearing the flag leaves the source muted.
TEST_F(SoundManagerTest, AMusicMuteSavedBeforeStartMutesTheMusicWhenTheManagerIsEnabled) {
    settings().SetIsMusicMute(true);
    SoundRig rig;
    EXPECT_TRUE(rig.manager->_music->mute());
    rig.manager->gameObject().SetActive(false);
    settings().SetIsMusicMute(false);
    EXPECT_TRUE(rig.manager->_music->mute()) << "a disabled manager follows nothing";
}

TEST_F(SoundManagerTest, AMissingSourceIsSkippedWithOneWarningNotOnePerSound) {
    struct Case {
        SoundRig::Missing missing;
        const char* field;
    };
    const Case cases[] = {{SoundRig::Missing::Music, "_music"},
                          {SoundRig::Missing::Money, "_moneySound"},
                          {SoundRig::Missing::SecondFracture, "_fractureSound[1]"}};
    GameFlowManager::SetScoringEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Capturing starts before the rig is built, so warnings given on enabling and during the
        // 30 rounds count together towards the single one allowed.
        engine::LogCapture log;
        SoundRig rig(c.missing);
        for (int i = 0; i < 30; ++i) {
            rig.manager->InvokeFractureSound();
            rig.manager->InvokeMoneyInteractionSound();
            // Muted on even rounds and unmuted on odd ones. The last round, 29, leaves the music
            // unmuted for the next case.
            settings().SetIsMusicMute(i % 2 == 0);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning per missing source";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.field), 1);
        if (c.missing == SoundRig::Missing::SecondFracture) {
            EXPECT_GT(audio.Plays(rig.fractures[0]), 0) << "the other slots still play";
            EXPECT_GT(audio.Plays(rig.fractures[2]), 0);
        }
        // Removes this rig and steps a frame before the next is built, so that two managers do not
        // follow the same settings record at once.
        engine::Destroy(&rig.manager->gameObject());
        world->StepFrames(1);
    }
}

// Builds its own world without the saved-game fixture. A missing record has to count as "not
// muted" both for an effect request and for the music.
TEST(SoundManagerWithoutSave, NothingIsMutedWithoutASettingsRecord) {
    engine::World world;
    world.UseSteppedClock();
    RecordingAudio audio(world);
    SoundRig rig;
    rig.manager->InvokeMoneyInteractionSound();
    EXPECT_EQ(audio.Plays(rig.money), 1);
    EXPECT_FALSE(rig.manager->_music->mute());
}

} // namespace
