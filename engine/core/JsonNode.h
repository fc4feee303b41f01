#pragma once

#include "engine/core/JsonDocument.h"

#include <string>
#include <string_view>

namespace engine {

// A place in a JsonDocument: the value there (or none, for a key that is absent) and its JSON pointer, so
// whoever rejects the value can say where it is. Cheap to copy; the document must outlive it.
class JsonNode {
public:
    JsonNode() = default;
    explicit JsonNode(const JsonDocument& document)
        : _document(&document), _value(&document.Root()), _offset(document.OffsetOf("")) {}

    [[nodiscard]] bool Exists() const { return _value != nullptr; }
    // Only when Exists().
    [[nodiscard]] const Json& Value() const { return *_value; }
    [[nodiscard]] const JsonDocument* Document() const { return _document; }
    [[nodiscard]] const std::string& Pointer() const { return _pointer; }

    // The member `key` of an object; a node that does not exist (but still points at this one) otherwise.
    [[nodiscard]] JsonNode Child(std::string_view key) const;
    // Element `index` of an array.
    [[nodiscard]] JsonNode At(size_t index) const;
    // Byte offset of the value; for an absent member, the offset of the object that lacks it.
    [[nodiscard]] size_t Offset() const { return _offset; }
    // "<file>:<line>:<column>".
    [[nodiscard]] std::string Where() const;
    // The JSON type as a designer reads it ("string", "number", "object"...), with a short excerpt of
    // the value for scalars: `string "fast"`.
    [[nodiscard]] std::string Describe() const;

private:
    const JsonDocument* _document = nullptr;
    const Json* _value = nullptr;
    std::string _pointer;
    size_t _offset = std::string::npos;
};

} // namespace engine
