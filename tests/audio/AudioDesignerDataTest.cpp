/*
 * Checks how AudioSource fields written as JSON reach a built component, and that bad ones are
 * refused with an error naming them. The fixture registers the audio types and points the asset
 * database at a scratch folder, so clip paths in the tables resolve against it. The shared table
 * helpers then build or refuse one case per row.
 */
#include "WavFile.h"

#include "tests/common/DesignerFieldTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

// Assets in a scratch folder: sounds/Hit.wav (0.1 s of mono at 24 kHz) and sounds/Broken.wav.
class AudioDesignerData : public ::testing::Test {
protected:
    AudioDesignerData() {
        RegisterAudioTypes();
        world.UseSteppedClock();
        std::random_device rd;
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        _root = std::filesystem::temp_directory_path() / ("tw-audio-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(_root / "sounds");
        audio_test::WriteWav((_root / "sounds/Hit.wav").string(), std::vector<int16_t>(2400, 8192), 1, 24000);
        std::ofstream(_root / "sounds/Broken.wav") << "RIFF nonsense";
        AssetDatabase::Current().SetRoot(_root);
    }
    ~AudioDesignerData() override {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    World world;
    std::filesystem::path _root;
};

TEST_F(AudioDesignerData, EveryFieldReachesTheBuiltSource) {
    // A clip that failed to load is null, so that is tested before its format; 2400 samples at
    // 24000 Hz give the 0.1 s.
    const auto hitClip = [](GameObject& go) {
        const auto& clip = go.GetComponent<AudioSource>()->clip();
        return clip && clip->channels() == 1 && clip->frequency() == 24000 && std::abs(clip->length() - 0.1f) < 1e-4f;
    };
    const std::vector<FieldCase> cases = {
        {"AudioSource", "_clip", R"("sounds/Hit.wav")", hitClip},
        {"AudioSource", "_volume", "0.5", Reads(&AudioSource::volume, 0.5f)},
        {"AudioSource", "_loop", "true", Reads(&AudioSource::loop, true)},
        {"AudioSource", "_mute", "true", Reads(&AudioSource::mute, true)},
        {"AudioSource", "_playOnAwake", "false", Reads(&AudioSource::playOnAwake, false)},
    };
    designer_test::ExpectTableHolds(cases, {"AudioSource"});
}

TEST_F(AudioDesignerData, BadFieldsAreErrorsNamingThem) {
    // The rows cover a misspelt field, a missing file, an unreadable file and a path that climbs
    // out of the asset root.
    designer_test::ExpectLoadRefused(
        {
            {"AudioSource", R"({"_volum": 0.5})", "_volum"},
            {"AudioSource", R"({"_clip": "sounds/Missing.wav"})", "sounds/Missing.wav"},
            {"AudioSource", R"({"_clip": "sounds/Broken.wav"})", "sounds/Broken.wav"},
            {"AudioSource", R"({"_clip": "../Hit.wav"})", "../Hit.wav"},
        },
        "Speaker");
}

} // namespace
