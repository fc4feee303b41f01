/*
 * Saves and loads 8-bit RGBA images as PNG through the stb libraries, returning false after
 * logging an error that names the path.
 */
#include "engine/render/PngFile.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // stb trusts the dimensions it is given, so the buffer must match them exactly: 2x2 needs 16
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        LogError(
            fmt::format("PNG '{}': no image to write ({}x{}, {} bytes)", path, width, height, rgba.size()));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        LogError(fmt::format("PNG '{}': cannot write the file", path));
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    // The flip setting outlives a call, so it is reset for this thread to get the top row first.
    stbi_set_flip_vertically_on_load_thread(0);
    // Asking for 4 expands any file to RGBA; channels receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        LogError(fmt::format("PNG '{}': cannot read the file ({})", path, stbi_failure_reason()));
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

} // namespace engine
