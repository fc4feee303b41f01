/*
 * Checks through Bullet's own allocation calls that BulletHeap keeps freed blocks by size class
 * and hands them out again. The fixture puts a counting malloc and free behind the heap, so a test
 * can tell a reused block from one newly made. Blocks too large for any class must pass straight
 * through.
 */
#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

using engine::BulletHeap;

// A backing heap that counts what reaches it.
int g_made = 0;
int g_released = 0;
void* CountedMake(std::size_t size) {
    ++g_made;
    return std::malloc(size);
}
void CountedRelease(void* block) {
    ++g_released;
    std::free(block);
}

struct BulletHeapTest : ::testing::Test {
    BulletHeapTest() {
        g_made = 0;
        g_released = 0;
        BulletHeap::SetBacking(&CountedMake, &CountedRelease);
    }
    // Takes the counting functions out again, so later tests do not run on them.
    ~BulletHeapTest() override { BulletHeap::ResetBacking(); }
};

// Bullet's own allocation calls reach the heap only for a class nothing was freed in, and blocks come back
// aligned as asked.
TEST_F(BulletHeapTest, FreedBlocksServeTheNextRequestOfTheirClass) {
    struct Case {
        const char* name;
        std::size_t size;
        int alignment;
    };
    const Case cases[] = {
        {"a node of the broad-phase tree", 64, 16},
        {"a 4 KiB array", 4000, 16},
        {"a 300 KiB array aligned to 64", 300 * 1024, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* first = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % static_cast<std::uintptr_t>(c.alignment), 0u);
        btAlignedFree(first);
        // Read after the free and compared as a difference, since blocks kept from earlier may be
        // in the count.
        const std::size_t kept = BulletHeap::KeptBlocks();
        const int made = g_made;
        // A little smaller is the same class.
        void* again = btAlignedAlloc(c.size - c.size / 8, c.alignment);
        // For the second case 4000 - 500 = 3500 bytes are asked for: nothing new is made, and one
        // kept block fewer remains.
        EXPECT_EQ(g_made, made);
        EXPECT_EQ(BulletHeap::KeptBlocks(), kept - 1);
        btAlignedFree(again);
    }
    EXPECT_EQ(g_released, 0);
}

TEST_F(BulletHeapTest, BlocksAboveTheLargestClassGoBackToTheBackingHeap) {
    const std::size_t kept = BulletHeap::KeptBlocks();
    void* block = btAlignedAlloc(3 * 1024 * 1024, 16);
    ASSERT_NE(block, nullptr);
    btAlignedFree(block);
    EXPECT_EQ(g_made, 1);
    EXPECT_EQ(g_released, 1);
    EXPECT_EQ(BulletHeap::KeptBlocks(), kept);
}

} // namespace
