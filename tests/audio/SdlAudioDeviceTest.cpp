// The real SDL output on SDL's dummy driver: the audio thread pulls mixed frames as a sound card would.
#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace engine;

TEST(SdlAudioDevice, MixesOnItsOwnThreadUntilTheClipEnds) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    std::shared_ptr<AudioClip> clip = AudioClip::Create("Blip", std::vector<float>(2400, 0.1f), 1, 48000);
    const AudioMixer::VoiceId voice = device->Play(*clip, 1.0f, false, false);
    ASSERT_NE(voice, 0u);
    clip.reset(); // the mixer holds the samples, not the clip
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->IsActive(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->IsActive(voice)) << "the 50 ms clip was played out";
    EXPECT_GE(device->FramesMixed(), 2400);
    device->Update(0.0f);
    EXPECT_EQ(device->Mixer().ActiveVoices(), 0);
}

} // namespace
