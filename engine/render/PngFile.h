#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (top row first) as a PNG. False, with an error naming the file, when it cannot.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads a PNG as RGBA8, top row first (tests check screenshots with it).
[[nodiscard]] bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

} // namespace engine
