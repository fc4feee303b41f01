/*
 * Turns a small JSON picture into a texture. Decode checks the document as it reads: the palette
 * maps one-character keys to colours, and each string in "rows" names one key per pixel. The first
 * problem found fills error and returns null, and the texture is built only after every pixel is
 * resolved, so no partly filled picture comes out. RegisterLoader ties Decode to files ending in
 * .pic, with the path as the texture's name.
 */
#include "game/UI/TextPicture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Color32.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

namespace Tumblewick {
namespace {

// "#FF8000" gives 255, 128, 0 with alpha 255 from the default below, while "#FF800080" sets alpha
// to 128; anything but a '#' and six or eight hex digits gives no colour.
std::optional<engine::Color32> ParseHexColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    std::array<uint8_t, 4> channels{0, 0, 0, 255};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char ch = text[k];
            int digit = -1;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<uint8_t>(value);
    }
    return engine::Color32(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

std::shared_ptr<engine::Texture2D> TextPicture::Decode(const std::string& name, const std::string& text,
                                                       std::string& error) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check turns into an error.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "picture '" + name + "' is not a JSON object";
        return nullptr;
    }
    // Unknown fields are refused, so a misspelt name is reported rather than ignored.
    for (const auto& [key, value] : json.items())
        if (key != "palette" && key != "rows") {
            error = "picture '" + name + "': unknown field '" + key + "'";
            return nullptr;
        }
    const auto palette = json.find("palette");
    const auto rows = json.find("rows");
    if (palette == json.end() || !palette->is_object() || rows == json.end() || !rows->is_array() ||
        rows->empty()) {
        error = "picture '" + name + "' needs a \"palette\" object and a non-empty \"rows\" list";
        return nullptr;
    }
    // Indexed by byte. An empty optional marks a key without a colour, which a fully transparent
    // colour could not do, as that is a valid entry.
    std::array<std::optional<engine::Color32>, 256> colours{};
    for (const auto& [key, value] : palette->items()) {
        // The size is in bytes, so a character outside ASCII is refused as a key.
        if (key.size() != 1) {
            error = "picture '" + name + "': palette key '" + key + "' is not one character";
            return nullptr;
        }
        const std::optional<engine::Color32> colour =
            value.is_string() ? ParseHexColour(value.get<std::string>()) : std::nullopt;
        if (!colour) {
            error = "picture '" + name + "': the colour of '" + key + "' is not \"#RRGGBB\" or \"#RRGGBBAA\"";
            return nullptr;
        }
        colours[static_cast<unsigned char>(key[0])] = colour;
    }

    const int height = static_cast<int>(rows->size());
    int width = 0;
    std::vector<engine::Color32> pixels;
    for (int row = 0; row < height; ++row) {
        const nlohmann::json& line = (*rows)[static_cast<size_t>(row)];
        if (!line.is_string()) {
            error = "picture '" + name + "': row " + std::to_string(row + 1) + " is not a string";
            return nullptr;
        }
        const std::string& keys = line.get_ref<const std::string&>();
        if (row == 0) {
            width = static_cast<int>(keys.size());
            if (width == 0) {
                error = "picture '" + name + "': row 1 is empty";
                return nullptr;
            }
            pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        } else if (static_cast<int>(keys.size()) != width) {
            error = "picture '" + name + "': row " + std::to_string(row + 1) + " is " +
                    std::to_string(keys.size()) + " wide, row 1 is " + std::to_string(width);
            return nullptr;
        }
        // Texture rows run bottom first; the file's run top first.
        const size_t y = static_cast<size_t>(height - 1 - row);
        for (int x = 0; x < width; ++x) {
            // The cast keeps bytes above 127, as in non-ASCII text, within 0 to 255; they find no
            // colour and end in the error below.
            const std::optional<engine::Color32>& colour =
                colours[static_cast<unsigned char>(keys[static_cast<size_t>(x)])];
            if (!colour) {
                error = "picture '" + name + "': row " + std::to_string(row + 1) + ", column " +
                        std::to_string(x + 1) + " uses '" + keys[static_cast<size_t>(x)] +
                        "', which the palette does not have";
                return nullptr;
            }
            // In a picture 4 wide and 3 high, file row 0, column 1 lands at y 2 and index 2 * 4 +
            // 1 = 9.
            pixels[y * static_cast<size_t>(width) + static_cast<size_t>(x)] = *colour;
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height, name);
    texture->SetPixels32(std::move(pixels));
    // Point filtering and clamping keep the pixels sharp and stop opposite edges from bleeding
    // into each other.
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return texture;
}

void TextPicture::RegisterLoader() {
    engine::AssetDatabase::RegisterFileLoader(
        ".pic", [](const std::string& path, const std::string& bytes, std::string& error) {
            return std::shared_ptr<engine::Object>(Decode(path, bytes, error));
        });
}

} // namespace Tumblewick
