#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace Tumblewick {

// How many times a pooled bot instance has been sent out; the manager replaces it after its last use.
class BotReuseCounter : public engine::Component {
public:
    [[nodiscard]] int MaxReuses() const { return _maxReuses; }
    [[nodiscard]] int CurrentReuses() const { return _currentReuses; }
    void Increment() { ++_currentReuses; }
    [[nodiscard]] bool ShouldRecycle() const { return _currentReuses >= _maxReuses; }
    void ResetCounter() { _currentReuses = 0; }

    static void RegisterFields(engine::FieldRegistry<BotReuseCounter>& r) {
        r.Field("_maxReuses", &BotReuseCounter::_maxReuses).Field("_currentReuses", &BotReuseCounter::_currentReuses);
    }

    int _maxReuses = 4;
    int _currentReuses = 0;
};

} // namespace Tumblewick
