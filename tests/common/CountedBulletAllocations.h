#pragma once

// Bullet's allocations counted alongside operator new while one of these lives (CountingAllocator.h must be
// included by the same program).

#include "tests/common/CountingAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

namespace counting_allocator {

class CountedBulletAllocations {
public:
    CountedBulletAllocations() { btAlignedAllocSetCustom(&CountedMalloc, &CountedFree); }
    ~CountedBulletAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
    CountedBulletAllocations(const CountedBulletAllocations&) = delete;
    CountedBulletAllocations& operator=(const CountedBulletAllocations&) = delete;
};

} // namespace counting_allocator
