/*
 * Writes small WAV files for the audio tests, header first and then the samples, in the machine's
 * own byte order, which must be little-endian to match the format.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

// A 16-bit PCM WAV file.
inline void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 + 24 + 8 = 36 header bytes, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

} // namespace audio_test
