#pragma once

#include <cstddef>

namespace engine {

// Where Bullet's memory comes from. Bullet frees and makes memory mid-game on paths a game cannot pre-size:
// its broad-phase trees free two nodes and make two for every body that starts or stops moving (it keeps one
// spare per tree), and its per-step arrays move to a block twice the size when they reach a new peak. Blocks
// Bullet frees are kept here by size class (powers of two) for its next request of that class, so those paths
// reach the heap only while the game warms up. Installed for the whole process before main runs; thread-safe.
class BulletHeap {
public:
    using Allocate = void* (*)(std::size_t size);
    using Release = void (*)(void* block);

    // Routes Bullet's allocations here (done at start-up; calling it again changes nothing).
    static void Install();

    // Where new blocks come from and blocks too large to keep go back to: malloc and free unless set (tests
    // count through it). Any pair given must be interchangeable with malloc and free, as blocks made under one
    // pair may be released under another.
    static void SetBacking(Allocate allocate, Release release);
    static void ResetBacking();

    // Blocks kept for reuse now, over all classes.
    [[nodiscard]] static std::size_t KeptBlocks();
    // Every block Bullet has asked for since start-up, kept ones too: shows a path that still frees and
    // regrows memory each step, which the kept blocks would otherwise hide.
    [[nodiscard]] static std::size_t Requests();
};

} // namespace engine
