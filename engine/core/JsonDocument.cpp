/*
 * Turns JSON text into a tree plus a map from each value's address to its byte offset, so that
 * errors can name a line and column. Parse runs two passes: ReadJsonText checks the syntax and
 * builds the tree, then Index walks text and tree in step to record positions. The second pass has
 * few checks of its own and relies on the first having succeeded. Where turns an offset into a
 * position by counting newlines on demand.
 */
#include "engine/core/JsonDocument.h"

#include "engine/core/JsonTextReader.h"

#include <algorithm>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string fileName, std::string text, std::string& error) {
    std::shared_ptr<JsonDocument> doc(new JsonDocument());
    doc->_fileName = std::move(fileName);
    doc->_text = std::move(text);
    JsonTextProblem problem;
    if (!ReadJsonText(doc->_text, kMaxDepth, doc->_root, problem)) {
        // Where gives only the file name for an offset past the end, so clamping keeps a line and
        // column for text that breaks off early.
        error = doc->Where(std::min(problem.offset, doc->_text.size())) + ": malformed JSON" +
                (problem.path.empty() ? "" : " at '" + problem.path + "'") + ": " + problem.what;
        return nullptr;
    }
    // The text is known to be well-formed now, so the position pass only has to find where values start.
    size_t at = doc->_text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; // the parser accepts a byte order mark
    if (!doc->Index(at, doc->_root, 0, error))
        return nullptr;
    return doc;
}

void JsonDocument::SkipSpace(size_t& at) const {
    while (at < _text.size() && IsSpace(_text[at]))
        ++at;
}

// On entry `at` may stand on whitespace before the value; on success it is left just past the
// value's last character, which lets the caller look for a comma or closing bracket next.
bool JsonDocument::Index(size_t& at, const Json& value, int depth, std::string& error) {
    SkipSpace(at);
    if (depth > kMaxDepth) {
        error = Where(at) + ": malformed JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // Addresses work as keys because the tree already sits in its final place in the document and
    // is not changed after this.
    _offsets[&value] = at;
    const char c = _text[at];
    if (c == '{' || c == '[') {
        const bool isObject = c == '{';
        const char close = isObject ? '}' : ']';
        ++at;
        SkipSpace(at);
        if (_text[at] == close) {
            ++at;
            return true;
        }
        for (size_t index = 0;; ++index) {
            const Json* child = nullptr;
            if (isObject) {
                SkipSpace(at);
                const size_t keyStart = at;
                ++at;
                bool escaped = false;
                while (_text[at] != '"') {
                    // Stepping over the character after a backslash keeps an escaped quote from
                    // ending the key.
                    if (_text[at] == '\\') {
                        escaped = true;
                        ++at;
                    }
                    ++at;
                }
                ++at;
                // The tree holds decoded keys, so one with escapes is decoded before the lookup. A
                // plain key only loses its quotes: "ab" starting at 10 leaves `at` at 14, giving
                // two characters from 11.
                const std::string key = escaped ? Json::parse(_text.substr(keyStart, at - keyStart)).get<std::string>()
                                                : _text.substr(keyStart + 1, at - keyStart - 2);
                child = &value.find(key).value();
                // The parser keeps one member per key; a second one in the text maps to the same value.
                if (_keyOffsets.count(child)) {
                    error = Where(keyStart) + ": malformed JSON: duplicate key \"" + key + "\"";
                    return false;
                }
                _keyOffsets[child] = keyStart;
                SkipSpace(at);
                ++at; // ':'
            } else {
                child = &value[index];
            }
            if (!Index(at, *child, depth + 1, error))
                return false;
            SkipSpace(at);
            // Steps over the closing bracket or the comma, whichever is there.
            if (_text[at++] == close)
                return true;
        }
    }
    if (c == '"') {
        ++at;
        while (_text[at] != '"')
            at += _text[at] == '\\' ? 2 : 1;
        ++at;
        return true;
    }
    // Numbers, true, false and null end at a delimiter, or at the end of the text when the scalar
    // is the root.
    while (at < _text.size() && !IsSpace(_text[at]) && _text[at] != ',' && _text[at] != ']' && _text[at] != '}')
        ++at;
    return true;
}

size_t JsonDocument::OffsetOf(const Json* value) const {
    auto it = _offsets.find(value);
    return it == _offsets.end() ? std::string::npos : it->second;
}

size_t JsonDocument::KeyOffsetOf(const Json* value) const {
    auto it = _keyOffsets.find(value);
    return it == _keyOffsets.end() ? std::string::npos : it->second;
}

std::string JsonDocument::Where(size_t offset) const {
    if (offset == std::string::npos || offset > _text.size())
        return _fileName;
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (_text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return _fileName + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

} // namespace engine
