/*
 * Checks that clips from WAV files and from samples in code end up as interleaved stereo at the
 * mix rate, and that bad input gives a null clip plus a logged error. WriteWav makes the valid
 * file, and LogCapture counts the errors that name the offending path or clip.
 */
#include "WavFile.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using audio_test::WriteWav;

TEST(AudioClip, LoadsAWavConvertedToTheMixFormat) {
    const auto path = (std::filesystem::temp_directory_path() / "tw_audio_clip_test.wav").string();
    // 4800 samples at 48000 Hz last 0.1 s, and 16384 of 32768 is 0.5.
    WriteWav(path, std::vector<int16_t>(4800, 16384), 1, 48000);
    std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(path);
    std::filesystem::remove(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);
    ASSERT_EQ(clip->mixFrames(), 4800u);
    // Samples 100 and 101 are the left and right values of mix frame 50.
    EXPECT_NEAR((*clip->MixData())[100], 0.5f, 1e-3f) << "mono goes to both channels at half scale";
    EXPECT_NEAR((*clip->MixData())[101], 0.5f, 1e-3f);
}

TEST(AudioClip, AMissingOrBrokenFileIsAnErrorNamingIt) {
    const auto broken = (std::filesystem::temp_directory_path() / "tw_audio_broken.wav").string();
    std::ofstream(broken) << "RIFF nonsense";
    for (const std::string& path : {std::string("/nonexistent/boom.wav"), broken}) {
        // A fresh capture for each path keeps the expected count at one.
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadWav(path), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, path), 1) << path;
    }
    std::filesystem::remove(broken);
}

TEST(AudioClip, SamplesMadeInCodeAreResampledToTheMixRate) {
    std::vector<float> ramp(240);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 240.0f;
    std::shared_ptr<AudioClip> clip = AudioClip::Create("Ramp", ramp, 1, 24000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->mixFrames(), 480u);
    EXPECT_NEAR(clip->length(), 0.01f, 1e-6f);
    const auto& data = *clip->MixData();
    // Doubling 24000 Hz puts source sample 1 at mix frame 2, index 4. Frame 3 falls halfway
    // between samples 1 and 2, hence 1.5 / 240.
    EXPECT_NEAR(data[2 * 2], 1.0f / 240.0f, 1e-6f) << "every other mix frame is an original sample";
    EXPECT_NEAR(data[3 * 2], 1.5f / 240.0f, 1e-6f) << "the ones between are interpolated";

    LogCapture log;
    // In turn: three samples cannot fill whole stereo frames, three channels are refused, and so
    // is a rate of zero.
    EXPECT_EQ(AudioClip::Create("Bad", {0.1f, 0.2f, 0.3f}, 2, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("Bad", {0.1f}, 3, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("Bad", {0.1f}, 1, 0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Bad'"), 3);
}

} // namespace
