#pragma once

#include "engine/core/JsonDocument.h"

#include <string>
#include <string_view>

namespace engine {

// A place in a JsonDocument: the value there, or none for a member that is absent (then the node stands
// at the object that lacks it), so whoever rejects the value can say where it is. Cheap to copy; the
// document must outlive it.
class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(const JsonDocument& document)
        : _document(&document), _value(&document.Root()), _at(&document.Root()) {}

    [[nodiscard]] bool Exists() const { return _value != nullptr; }
    // Only when Exists().
    [[nodiscard]] const Json& Value() const { return *_value; }
    [[nodiscard]] const JsonDocument* Document() const { return _document; }

    // The member `key` of an object; a node that does not exist (but still stands here) otherwise.
    [[nodiscard]] JsonNode Child(std::string_view key) const { return Child(std::string(key)); }
    [[nodiscard]] JsonNode Child(const std::string& key) const;
    [[nodiscard]] JsonNode Child(const char* key) const { return Child(std::string(key)); }
    // Element `index` of an array.
    [[nodiscard]] JsonNode At(size_t index) const;
    // The same node placed at its key instead of its value (for "unknown key" errors); unchanged for
    // array elements, the root and absent members.
    [[nodiscard]] JsonNode AtKey() const;
    // Byte offset of the value (of the key after AtKey); npos without a document.
    [[nodiscard]] size_t Offset() const;
    // "<file>:<line>:<column>".
    [[nodiscard]] std::string Where() const;
    // The JSON type as a designer reads it ("string", "number", "object"...), with a short excerpt of
    // the value for scalars: `string "fast"`; only the type ("a string") once Redacted.
    [[nodiscard]] std::string Describe() const;
    // The same node, and every node reached from it, describing its value without quoting it (a key or
    // secret of the settings).
    [[nodiscard]] JsonNode Redacted() const {
        JsonNode node = *this;
        node._redacted = true;
        return node;
    }

private:
    const JsonDocument* _document = nullptr;
    const Json* _value = nullptr;
    const Json* _at = nullptr; // the value whose position this node reports
    bool _atKey = false;
    bool _redacted = false;
};

} // namespace engine
