/*
 * Plays sources through the audio system onto a null device, which records plays and stops and
 * runs a mixer without sound. Calls on a source or on the listener show up in the device's records
 * at once, while clips run out only as the world is stepped. The stepped clock makes that exact: a
 * frame is 1/60 s, so the 0.1 s clip ends between the sixth and seventh frame.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        world.UseSteppedClock();
        auto owned = std::make_unique<NullAudioDevice>();
        // The system takes ownership on the next line, so the plain pointer is taken first and
        // serves only for inspection.
        device = owned.get();
        world.AddSystem<AudioSystem>(std::move(owned));
        // 0.1 s of sound.
        clip = AudioClip::Create("Beep", std::vector<float>(4800, 0.25f), 1, 48000);
        chime = AudioClip::Create("Chime", std::vector<float>(480, 0.25f), 1, 48000);
    }
    // The object stays inactive while the source is set up. Activated earlier, it would awake
    // without its clip and before playOnAwake was set.
    AudioSource* MakeSource(bool playOnAwake) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetPlayOnAwake(playOnAwake);
        go->SetActive(true);
        return source;
    }

    World world;
    NullAudioDevice* device = nullptr;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioClip> chime;
};

TEST_F(AudioSourceTest, PlaysOnAwakeUntilTheClipEndsAndStopsWhenDisabled) {
    AudioSource* source = MakeSource(true);
    ASSERT_EQ(device->Plays().size(), 1u);
    EXPECT_EQ(device->Plays()[0].clip, clip.get());
    EXPECT_FALSE(device->Plays()[0].oneShot);
    EXPECT_TRUE(source->isPlaying());
    world.StepFrames(5); // 0.083 s
    EXPECT_TRUE(source->isPlaying());
    // Seven frames make about 0.117 s, past the clip's end.
    world.StepFrames(2);
    EXPECT_FALSE(source->isPlaying()) << "the 0.1 s clip has ended";

    source->SetLoop(true);
    source->Play();
    // Thirty frames are 0.5 s, five times the clip's length.
    world.StepFrames(30);
    EXPECT_TRUE(source->isPlaying()) << "a loop goes on";
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The count covers the whole test, so the clip that ran out by itself earlier is not recorded
    // as a stop.
    EXPECT_EQ(device->Stops().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShots) {
    AudioSource* source = MakeSource(false);
    EXPECT_TRUE(device->Plays().empty());
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->Play();
    EXPECT_FLOAT_EQ(device->Plays().back().volume, 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted sound keeps running";
    source->SetMute(false);

    // The one-shot's 0.5 is multiplied by the source's 0.5, giving 0.25. No frame has been
    // stepped, so the beep and the chime are both still active.
    source->PlayOneShot(chime, 0.5f);
    ASSERT_EQ(device->Plays().size(), 2u);
    EXPECT_TRUE(device->Plays().back().oneShot);
    EXPECT_FLOAT_EQ(device->Plays().back().volume, 0.25f);
    EXPECT_EQ(device->Mixer().ActiveVoices(), 2);

    source->Stop();
    EXPECT_EQ(device->Mixer().ActiveVoices(), 0) << "Stop ends one-shots too";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    AudioSource* source = MakeSource(true);
    world.StepFrames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Only 0.05 s had been played before the pause; another 0.5 s would have ended the clip had it
    // kept running.
    world.StepFrames(30);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying()) << "a paused clip does not run out";
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseReachTheDevice) {
    AudioSource* source = MakeSource(true);
    AudioListener::SetVolume(0.3f);
    AudioListener::SetPause(true);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FLOAT_EQ(device->Listener().volume, 0.3f);
    EXPECT_TRUE(device->Listener().paused);
    world.StepFrames(30);
    EXPECT_TRUE(source->isPlaying()) << "the listener's pause holds every voice";
    AudioListener::SetPause(false);
    // The clip had not advanced under the pause, so it needs its full 0.1 s now; ten frames give
    // about 0.167 s.
    world.StepFrames(10);
    EXPECT_FALSE(source->isPlaying());
    // Volumes above full scale are clamped to 1.
    AudioListener::SetVolume(4.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipWarnsNamingTheObject) {
    LogCapture log;
    AudioSource* source = MakeSource(false);
    source->SetClip(nullptr);
    // Play and PlayOneShot each warn once, and neither reaches the device.
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Speaker'"), 2);
    EXPECT_TRUE(device->Plays().empty());
}

} // namespace
