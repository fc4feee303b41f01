/*
 * Builds the dotted path of the value being decoded as scopes open and close, and turns the latest
 * failure into a warning.
 */
#include "engine/storage/RecordDecodeContext.h"

namespace engine {

bool RecordDecodeContext::Fail(std::string_view reason) {
    _failure = _path.empty() ? std::string(reason) : _path + ": " + std::string(reason);
    return false;
}

void RecordDecodeContext::SkipProperty() {
    _warnings.push_back(_where + ", property " + _failure + "; the property keeps its fresh value");
}

RecordDecodeContext::Scope::Scope(RecordDecodeContext& context, std::string_view segment)
    : _context(context), _length(context._path.size()) {
    // Bracketed segments join without a dot: "Wallet", "[3]", "Id" give "Wallet[3].Id".
    if (!_context._path.empty() && !segment.empty() && segment.front() != '[')
        _context._path += '.';
    _context._path += segment;
}

RecordDecodeContext::Scope::~Scope() {
    _context._path.resize(_length);
}

} // namespace engine
