#pragma once

#include "tools/soundgen/Synth.h"

#include <string>

namespace soundgen {

// Writes mono 16-bit PCM; samples are clamped to -1..1 and rounded half away from zero. False when the
// file cannot be written.
[[nodiscard]] bool WriteWav(const std::string& path, const Buffer& samples, int rate);

} // namespace soundgen
