#pragma once

// Bullet's allocations that reach the heap (past the blocks BulletHeap keeps) counted alongside operator new
// while one of these lives (CountingAllocator.h must be included by the same program).

#include "tests/common/CountingAllocator.h"

#include "engine/physics/BulletHeap.h"

namespace counting_allocator {

class CountedBulletAllocations {
public:
    CountedBulletAllocations() { engine::BulletHeap::SetBacking(&CountedMalloc, &CountedFree); }
    ~CountedBulletAllocations() { engine::BulletHeap::ResetBacking(); }
    CountedBulletAllocations(const CountedBulletAllocations&) = delete;
    CountedBulletAllocations& operator=(const CountedBulletAllocations&) = delete;
};

} // namespace counting_allocator
