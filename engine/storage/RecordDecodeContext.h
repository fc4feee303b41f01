#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Tracks where a decode is (record key, property, list index) so that a value that cannot be read is
// reported with its full path, and collects the warnings of properties that were skipped.
class RecordDecodeContext {
public:
    explicit RecordDecodeContext(std::string where) : _where(std::move(where)) {}

    // Notes why the value at the current path cannot be read; always returns false.
    bool Fail(std::string_view reason);

    // Called by a schema when a property could not be read: turns the last failure into a warning.
    void SkipProperty();

    [[nodiscard]] const std::vector<std::string>& Warnings() const { return _warnings; }
    [[nodiscard]] const std::string& LastFailure() const { return _failure; }
    [[nodiscard]] const std::string& Where() const { return _where; }

    // Appends a path segment ("Wallet", "[3]") for the lifetime of the scope.
    class Scope {
    public:
        Scope(RecordDecodeContext& context, std::string_view segment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RecordDecodeContext& _context;
        size_t _length;
    };

private:
    std::string _where;
    std::string _path;
    std::string _failure;
    std::vector<std::string> _warnings;
};

} // namespace engine
