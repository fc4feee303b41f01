#pragma once

#include <string>

namespace engine {

// A component that shows one text, whether a UI Text on a canvas or a TextLabel standing in the world, so a
// component that only writes a text can be pointed by designer data at either. Held as Ref<IText>; a local id
// resolves to the component itself or to the first one of the object that shows a text.
class IText {
public:
    virtual ~IText() = default;
    [[nodiscard]] virtual const std::string& text() const = 0;
    virtual void SetText(std::string text) = 0;
};

} // namespace engine
