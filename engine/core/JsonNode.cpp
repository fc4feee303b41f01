/*
 * Steps through a document's tree by key or index, where a failed step gives a node without a
 * value instead of an error. Such a node still remembers the last value that was reached, so Where
 * can report a missing entry at the object or array that should have held it. Describe words the
 * value found for use in messages.
 */
#include "engine/core/JsonNode.h"

namespace engine {

JsonNode JsonNode::Child(const std::string& key) const {
    JsonNode child = *this;
    // Only `_value` is cleared: `_at` stays on this node's position, and further steps from a
    // missing child keep it too.
    child._value = nullptr;
    child._atKey = false;
    if (!_value || !_value->is_object())
        return child;
    auto it = _value->find(key);
    if (it != _value->end()) {
        child._value = &*it;
        child._at = child._value;
    }
    return child;
}

JsonNode JsonNode::At(size_t index) const {
    JsonNode child = *this;
    child._value = nullptr;
    child._atKey = false;
    if (!_value || !_value->is_array() || index >= _value->size())
        return child;
    child._value = &(*_value)[index];
    child._at = child._value;
    return child;
}

JsonNode JsonNode::AtKey() const {
    JsonNode node = *this;
    // Array elements, the root and missing values have no key offset, so they go on reporting the
    // value position.
    node._atKey = _value != nullptr && _document && _document->KeyOffsetOf(_value) != std::string::npos;
    return node;
}

size_t JsonNode::Offset() const {
    if (!_document)
        return std::string::npos;
    return _atKey ? _document->KeyOffsetOf(_at) : _document->OffsetOf(_at);
}

std::string JsonNode::Where() const { return _document ? _document->Where(Offset()) : std::string("<no file>"); }

std::string JsonNode::Describe() const {
    if (!_value)
        return "nothing";
    switch (_value->type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string: {
        // Redacted nodes name only the type, keeping the content out of messages.
        if (_redacted)
            return "a string";
        std::string text = _value->get<std::string>();
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        // The cut at 40 bytes can split a UTF-8 character, on which a strict dump would throw; the
        // replace handler substitutes the broken bytes.
        return "string " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::boolean:
        if (_redacted)
            return "a boolean";
        return std::string("boolean ") + (_value->get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return _redacted ? "an integer" : "integer " + _value->dump();
    case Json::value_t::number_float:
        return _redacted ? "a number" : "number " + _value->dump();
    default:
        return "an unsupported value";
    }
}

} // namespace engine
