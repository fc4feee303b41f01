#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Main-thread only, like every scene object.
struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so a zero Ref is always null
    std::vector<uint32_t> freeSlots;
    int32_t nextInstanceId = 1;
    size_t live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

Object::Object() {
    HandleTable& t = Table();
    _instanceId = t.nextInstanceId++;
    if (!t.freeSlots.empty()) {
        _slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& slot = t.slots[_slot];
    slot.object = this;
    _generation = slot.generation;
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& slot = t.slots[_slot];
    if (slot.generation == _generation)
        ++slot.generation;
    slot.object = nullptr;
    t.freeSlots.push_back(_slot);
    --t.live;
}

void Object::MarkDestroyed() {
    if (_destroyed)
        return;
    _destroyed = true;
    Slot& slot = Table().slots[_slot];
    assert(slot.object == this);
    // The object's own generation follows, so engine code can still reach it until it is deleted.
    _generation = ++slot.generation;
}

namespace handles {

Object* Resolve(uint32_t slot, uint32_t generation) {
    HandleTable& t = Table();
    if (slot == 0 || slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t LiveCount() { return Table().live; }

} // namespace handles
} // namespace engine
