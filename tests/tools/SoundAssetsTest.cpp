/*
 * Checks the sounds under assets/sounds in two independent ways: the files named in one table must
 * load as clips of a fitting length and loudness, and a run of the generator binary must reproduce
 * the shipped files byte for byte. The table drives the first check and its size is the file count
 * the second expects, so adding or dropping a sound means changing table, folder and generator
 * together.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ShippedSound {
    const char* file;
    float minSeconds, maxSeconds;
};

// What the game and the roulette play: a music bed long enough to loop calmly, short effects.
constexpr ShippedSound kSounds[] = {
    {"Music.wav", 8.0f, 30.0f},        {"Money.wav", 0.1f, 0.6f},        {"Fracture1.wav", 0.05f, 0.5f},
    {"Fracture2.wav", 0.05f, 0.5f},    {"Fracture3.wav", 0.05f, 0.5f},   {"RouletteTick.wav", 0.01f, 0.1f},
    {"RouletteWin.wav", 0.3f, 2.0f},
};

fs::path SoundsDir() {
    return fs::path(TW_SOURCE_DIR) / "assets" / "sounds";
}

// Binary mode keeps line-ending translation out of the comparison. A file that can't be opened
// reads as an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedSounds, EachLoadsAsAClipOfItsLengthAndIsHeard) {
    engine::World world;
    engine::RegisterAudioTypes();
    engine::AssetDatabase::Current().SetRoot(fs::path(TW_SOURCE_DIR) / "assets");
    for (const ShippedSound& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        auto clip = engine::AssetDatabase::Current().Load<engine::AudioClip>(std::string("sounds/") + sound.file);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), sound.minSeconds);
        EXPECT_LE(clip->length(), sound.maxSeconds);
        double energy = 0.0;
        for (float s : *clip->MixData())
            energy += static_cast<double>(s) * s;
        // Root mean square over the whole clip, so silence pulls it down: half the samples at 0.04
        // and half at 0 give about 0.028, which passes. An empty mix gives 0/0, a NaN, which fails
        // the check.
        const double rms = std::sqrt(energy / static_cast<double>(clip->MixData()->size()));
        EXPECT_GT(rms, 0.02) << "too quiet to hear";
    }
}

// The generator is the source of the sounds: a recipe changed without remaking the files (or a file edited
// by hand) shows here.
TEST(ShippedSounds, AreExactlyWhatTheGeneratorMakes) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("tumblewick-sounds-" + std::to_string(rd()));
    const std::string command = std::string(TW_SOUNDGEN_BINARY) + " " + dir.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t made = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++made;
        const fs::path shipped = SoundsDir() / entry.path().filename();
        ASSERT_TRUE(fs::exists(shipped)) << shipped << " is made but not shipped";
        EXPECT_TRUE(Bytes(entry.path()) == Bytes(shipped)) << shipped << " differs from what the generator makes";
    }
    // The loop sees only files that were made; the count also notices a table entry that no longer
    // is: six files against seven entries fails.
    EXPECT_EQ(made, std::size(kSounds));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
