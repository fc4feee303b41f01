#pragma once

#include "engine/core/JsonNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where in the designer data a value sits, beyond its file position: the template instance it overrides
// (its path in the file), the object path ("Level/Gate"), the component or asset type and the field path
// ("_prices[3]", "_settings._speed").
struct ErrorSite {
    std::string instance;
    std::string objectPath;
    std::string ownerLabel = "component"; // "component", "transform", "asset kind"
    std::string owner;
    std::string field;
};

// Collects the errors of one load. Each error is logged at once as one line,
//   "<file>:<line>:<column>: object 'Level/Gate', component 'LevelGate', field '_cooldown': <what>"
// (led by "instance 'Shelf/Crate1', " for an override of a template instance),
// and the load that owns the diagnostics fails if there is any. After kMaxErrors the rest are counted only.
class LoadDiagnostics {
public:
    static constexpr int kMaxErrors = 20;

    void Error(const JsonNode& at, const ErrorSite& site, std::string_view what);
    // An error with no JSON position (a missing file, for one).
    void Error(std::string_view message);

    [[nodiscard]] bool Failed() const { return _count > 0; }
    [[nodiscard]] int Count() const { return _count; }
    [[nodiscard]] const std::vector<std::string>& Messages() const { return _messages; }

    [[nodiscard]] static std::string Format(const JsonNode& at, const ErrorSite& site, std::string_view what);

private:
    int _count = 0;
    std::vector<std::string> _messages;
};

} // namespace engine
