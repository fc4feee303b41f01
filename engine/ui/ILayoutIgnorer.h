#pragma once

namespace engine {

// An element that can ask its parent group to leave it out.
class ILayoutIgnorer {
public:
    [[nodiscard]] virtual bool ignoreLayout() const = 0;

protected:
    ~ILayoutIgnorer() = default;
};

} // namespace engine
