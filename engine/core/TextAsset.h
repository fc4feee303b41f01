#pragma once

#include "engine/core/DataAsset.h"

#include <string>

namespace engine {

// A text file loaded whole (nickname lists, message templates): one string, read-only once loaded.
class TextAsset final : public DataAsset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    [[nodiscard]] const std::string& text() const { return _text; }

private:
    std::string _text;
};

} // namespace engine
