#pragma once

#include "engine/ui/IPointerInput.h"

#include <vector>

namespace engine {

// Pointers driven from code: tests, the input script's UI clicks. Each call changes what the next Poll
// reports; a press and a release before the same Poll make a tap within one frame.
class ScriptedPointerInput final : public IPointerInput {
public:
    void Press(Vector2 position, int pointerId = 0, bool isTouch = true);
    void MoveTo(Vector2 position, int pointerId = 0);
    // Releases where the pointer is; unknown ids are ignored.
    void Release(int pointerId = 0);
    void Release(Vector2 position, int pointerId = 0);
    // Press and release at `position` within the next frame.
    void Tap(Vector2 position, int pointerId = 0);

    void Poll(std::vector<PointerSample>& out) override;
    [[nodiscard]] bool HasPointer(int pointerId) const;

private:
    PointerSample* Find(int pointerId);
    std::vector<PointerSample> _pointers;
};

} // namespace engine
