#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

using Json = nlohmann::ordered_json;

// One designer JSON file held in memory: its text, the parsed tree (keys in file order) and the byte
// offset of every value and key, so a loader can point at the line and column of what it rejects.
// Offsets are kept by the address of the value in the tree, so looking one up costs nothing until an
// error needs it. Immutable after Parse; share it with shared_ptr<const JsonDocument>.
class JsonDocument {
public:
    // Parses `text`. On malformed input (syntax error, duplicate key, nesting deeper than kMaxDepth) returns
    // null and sets `error` to "<fileName>:<line>:<column>: <what>".
    [[nodiscard]] static std::shared_ptr<const JsonDocument> Parse(std::string fileName, std::string text,
                                                                   std::string& error);

    static constexpr int kMaxDepth = 128;

    [[nodiscard]] const Json& Root() const { return _root; }
    [[nodiscard]] const std::string& FileName() const { return _fileName; }
    [[nodiscard]] const std::string& Text() const { return _text; }
    // Byte offset of a value of this document's tree; npos for anything else.
    [[nodiscard]] size_t OffsetOf(const Json* value) const;
    // Byte offset of the key of an object member, given the member's value; npos for array elements.
    [[nodiscard]] size_t KeyOffsetOf(const Json* value) const;
    // "<fileName>:<line>:<column>" for a byte offset (1-based line and column); just the file name for npos.
    [[nodiscard]] std::string Where(size_t offset) const;

private:
    JsonDocument() = default;
    bool Index(size_t& at, const Json& value, int depth, std::string& error);
    void SkipSpace(size_t& at) const;

    std::string _fileName;
    std::string _text;
    Json _root;
    std::unordered_map<const Json*, size_t> _offsets;
    std::unordered_map<const Json*, size_t> _keyOffsets;
};

} // namespace engine
