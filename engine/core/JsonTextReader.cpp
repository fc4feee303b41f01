#include "engine/core/JsonTextReader.h"

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Offset of the first bracket that opens a level deeper than maxDepth, or npos. Brackets inside strings
// do not count; whether the text is well-formed is the parser's business.
size_t FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the tree through the library's own builder and keeps the path of the value being read, so an
// error can name it; errors are recorded instead of thrown.
class CheckedBuilder {
public:
    CheckedBuilder(std::string_view text, Json& out) : _text(text), _builder(out, false) {}

    bool null() { return Value() && _builder.null(); }
    bool boolean(bool v) { return Value() && _builder.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && _builder.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && _builder.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && _builder.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && _builder.string(v); }
    bool binary(Json::binary_t& v) { return Value() && _builder.binary(v); }
    bool start_object(std::size_t n) {
        Value();
        _frames.push_back({true, {}, 0});
        return _builder.start_object(n);
    }
    bool key(Json::string_t& k) {
        _frames.back().key = k;
        return _builder.key(k);
    }
    bool end_object() {
        _frames.pop_back();
        return _builder.end_object();
    }
    bool start_array(std::size_t n) {
        Value();
        _frames.push_back({false, {}, 0});
        return _builder.start_array(n);
    }
    bool end_array() {
        _frames.pop_back();
        return _builder.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        _failed = true;
        // The library counts characters read, the offending one included; a number out of range is
        // reported past its last digit, so point at where it starts.
        const bool numberOutOfRange = error.id == 406;
        if (numberOutOfRange && !token.empty() && token.size() <= position)
            _offset = position - token.size();
        else
            _offset = position > 0 ? position - 1 : 0;
        // "[json.exception.parse_error.101] parse error at line L, column C: <reason>" or
        // "[json.exception.out_of_range.406] <reason>": keep the reason.
        std::string what = error.what();
        if (const size_t bracket = what.find("] "); bracket != std::string::npos)
            what = what.substr(bracket + 2);
        if (what.rfind("parse error", 0) == 0)
            if (const size_t colon = what.find(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
        _what = what;
        _path = Path();
        return false;
    }

    [[nodiscard]] bool Failed() const { return _failed; }
    [[nodiscard]] size_t Offset() const { return _offset; }
    [[nodiscard]] const std::string& What() const { return _what; }
    [[nodiscard]] const std::string& ErrorPath() const { return _path; }

private:
    struct Frame {
        bool object;
        std::string key;
        size_t next; // array elements started
    };

    // A value starts inside the innermost container: array elements count.
    bool Value() {
        if (!_frames.empty() && !_frames.back().object)
            ++_frames.back().next;
        return true;
    }
    // The innermost array is reading its next element (a scalar that did not start); an array further
    // out is inside the element it started last.
    [[nodiscard]] std::string Path() const {
        std::string path;
        for (size_t i = 0; i < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            if (frame.object) {
                if (!frame.key.empty())
                    path += (path.empty() ? "" : ".") + frame.key;
            } else {
                const bool innermost = i + 1 == _frames.size();
                path += "[" + std::to_string(innermost || frame.next == 0 ? frame.next : frame.next - 1) + "]";
            }
        }
        return path;
    }

    std::string_view _text;
    nlohmann::detail::json_sax_dom_parser<Json> _builder;
    std::vector<Frame> _frames;
    bool _failed = false;
    size_t _offset = 0;
    std::string _what;
    std::string _path;
};

} // namespace

bool ReadJsonText(std::string_view text, int maxDepth, Json& out, JsonTextProblem& problem) {
    if (const size_t deep = FirstTooDeep(text, maxDepth); deep != std::string_view::npos) {
        problem = {deep, {}, "nested deeper than " + std::to_string(maxDepth) + " levels"};
        return false;
    }
    Json built;
    CheckedBuilder builder(text, built);
    const bool ok = Json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true) &&
                    !builder.Failed();
    if (!ok) {
        problem = {builder.Offset(), builder.ErrorPath(), builder.What()};
        return false;
    }
    out = std::move(built);
    return true;
}

} // namespace engine
