#include "engine/core/JsonNode.h"

namespace engine {

JsonNode JsonNode::Child(std::string_view key) const {
    JsonNode child;
    child._document = _document;
    child._offset = _offset;
    if (!_value || !_value->is_object())
        return child;
    child._pointer = JsonDocument::Append(_pointer, key);
    auto it = _value->find(std::string(key));
    if (it != _value->end()) {
        child._value = &*it;
        if (const size_t at = _document->OffsetOf(child._pointer); at != std::string::npos)
            child._offset = at;
    }
    return child;
}

JsonNode JsonNode::At(size_t index) const {
    JsonNode child;
    child._document = _document;
    child._offset = _offset;
    if (!_value || !_value->is_array() || index >= _value->size())
        return child;
    child._pointer = JsonDocument::Append(_pointer, index);
    child._value = &(*_value)[index];
    if (const size_t at = _document->OffsetOf(child._pointer); at != std::string::npos)
        child._offset = at;
    return child;
}

std::string JsonNode::Where() const { return _document ? _document->Where(_offset) : std::string("<no file>"); }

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
        std::string text = _value->get<std::string>();
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        return "string " + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::boolean:
        return std::string("boolean ") + (_value->get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer " + _value->dump();
    case Json::value_t::number_float:
        return "number " + _value->dump();
    default:
        return "an unsupported value";
    }
}

} // namespace engine
