/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, and writes it in
 * one go. The byte helpers put the low byte first whatever the host's own order.
 */
#include "tools/soundgen/WavWriter.h"

#include <cstdint>
#include <fstream>

namespace soundgen {
namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

int16_t ToPcm(double s) {
    // Clamping first keeps the result within -32767..32767, so it fits the cast. The cast
    // truncates, hence the added half: 0.5 gives 16383.5, then 16384.
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    const double scaled = s * 32767.0;
    return static_cast<int16_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

} // namespace

bool WriteWav(const std::string& path, const Buffer& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows these first 8 bytes: 36 more header bytes and the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, static_cast<uint32_t>(rate));
    // Bytes per second, two per sample: 22050 gives 44100.
    PutU32(out, static_cast<uint32_t>(rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (double s : samples)
        PutU16(out, static_cast<uint16_t>(ToPcm(s)));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace soundgen
