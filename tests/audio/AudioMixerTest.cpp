/*
 * Drives the mixer directly, without a device or a world: voices are started on constant samples,
 * and each Mix call both produces output and moves the voices on. Constant input makes every
 * expected sample a simple sum of products. Voice ids are the only handle to a voice, and 0 means
 * that none was started.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// `frames` stereo frames of one constant value.
std::shared_ptr<const std::vector<float>> Constant(size_t frames, float value) {
    return std::make_shared<const std::vector<float>>(frames * 2, value);
}

std::vector<float> MixFrames(AudioMixer& mixer, size_t frames) {
    // The buffer starts at 99, a value no mix here yields, so a sample that Mix failed to write
    // would show up, even where silence is expected.
    std::vector<float> out(frames * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, ScalesByVoiceAndMasterVolumeAndClampsTheSum) {
    AudioMixer mixer;
    AudioMixer::VoiceId a = mixer.Start(Constant(100, 0.5f), 0.5f, false);
    ASSERT_NE(a, 0u);
    // 0.5 times the voice's 0.5 is 0.25; halving the master volume below gives 0.125.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 0.25f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[1], 0.125f);
    mixer.SetMasterVolume(1.0f);
    mixer.SetVolume(a, 1.0f);
    (void)mixer.Start(Constant(100, 0.8f), 1.0f, false);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 1.0f) << "0.5 + 0.8 clamps to full scale";
}

TEST(AudioMixer, VoicesEndLoopPauseAndStop) {
    AudioMixer mixer;
    AudioMixer::VoiceId once = mixer.Start(Constant(10, 0.1f), 1.0f, false);
    AudioMixer::VoiceId looped = mixer.Start(Constant(10, 0.2f), 1.0f, true);
    // Both clips are 10 frames long. Frame 9 still has both, 0.1 + 0.2, while frame 12 has only
    // the loop, which ends at position 15 - 10 = 5.
    std::vector<float> out = MixFrames(mixer, 15);
    EXPECT_FLOAT_EQ(out[9 * 2], 0.3f);
    EXPECT_FLOAT_EQ(out[12 * 2], 0.2f) << "the single play has ended, the loop wrapped";
    EXPECT_FALSE(mixer.IsActive(once));
    EXPECT_TRUE(mixer.IsActive(looped));

    mixer.SetPaused(looped, true);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 5)[0], 0.0f);
    EXPECT_NEAR(mixer.PositionSeconds(looped), 5.0 / AudioClip::kMixRate, 1e-9) << "paused voices hold still";
    mixer.SetPaused(looped, false);
    mixer.SetMasterPaused(true);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 5)[0], 0.0f);
    mixer.SetMasterPaused(false);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.2f);

    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsActive(looped));
    mixer.Reap();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixer, AnOldIdNeverReachesTheVoiceThatReusedItsSlot) {
    AudioMixer mixer;
    AudioMixer::VoiceId old = mixer.Start(Constant(2, 0.1f), 1.0f, false);
    mixer.Stop(old);
    AudioMixer::VoiceId fresh = mixer.Start(Constant(100, 0.1f), 1.0f, false);
    // If ids named bare slots, these two calls could stop or silence the fresh voice.
    mixer.Stop(old);
    mixer.SetVolume(old, 0.0f);
    EXPECT_TRUE(mixer.IsActive(fresh));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.1f);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyNewSoundsAreDroppedWithOneWarning) {
    LogCapture log;
    AudioMixer mixer;
    // Looping voices never run out, so every slot stays taken for both refused starts.
    for (int i = 0; i < AudioMixer::kVoices; ++i)
        ASSERT_NE(mixer.Start(Constant(10, 0.0f), 1.0f, true), 0u);
    EXPECT_EQ(mixer.Start(Constant(10, 0.0f), 1.0f, false), 0u);
    EXPECT_EQ(mixer.Start(Constant(10, 0.0f), 1.0f, false), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "voices"), 1);
}

} // namespace
