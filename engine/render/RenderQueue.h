#pragma once

#include "engine/render/DrawItem.h"

#include <vector>

namespace engine {

// The draws of one camera view, filled by the renderers and sorted by the render system. Storage is reused
// from frame to frame.
class RenderQueue {
public:
    void Add(const DrawItem& item) { _items.push_back(item); }
    void Clear() { _items.clear(); }
    [[nodiscard]] std::vector<DrawItem>& Items() { return _items; }
    [[nodiscard]] const std::vector<DrawItem>& Items() const { return _items; }

private:
    std::vector<DrawItem> _items;
};

} // namespace engine
