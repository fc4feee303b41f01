#include "engine/core/LoadDiagnostics.h"

#include "engine/core/Log.h"

namespace engine {

std::string LoadDiagnostics::Format(const JsonNode& at, const ErrorSite& site, std::string_view what) {
    std::string out = at.Where() + ": ";
    std::string context;
    auto add = [&](const std::string& label, const std::string& value) {
        if (value.empty())
            return;
        if (!context.empty())
            context += ", ";
        context += label + " '" + value + "'";
    };
    add("instance", site.instance);
    add("object", site.objectPath);
    add(site.ownerLabel, site.owner);
    add("field", site.field);
    if (!context.empty())
        out += context + ": ";
    out += what;
    return out;
}

void LoadDiagnostics::Error(const JsonNode& at, const ErrorSite& site, std::string_view what) {
    // Errors past the shown ones are only counted: formatting one counts lines from the file's start, so
    // formatting them all would make a file with many errors fail in quadratic time.
    if (_count >= kMaxErrors) {
        ++_count;
        return;
    }
    Error(Format(at, site, what));
}

void LoadDiagnostics::Error(std::string_view message) {
    // Counts before the limit check so that Count stays exact. The 20th error is still stored and
    // logged, followed once by the notice.
    ++_count;
    if (_count > kMaxErrors)
        return;
    _messages.emplace_back(message);
    LogError(message);
    if (_count == kMaxErrors)
        LogError("further errors of this load are not shown");
}

} // namespace engine
