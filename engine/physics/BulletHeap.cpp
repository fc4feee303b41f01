#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// Classes of 32 bytes to 1 MiB; larger blocks go straight back to the backing heap.
constexpr int kClasses = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLargest = kSmallest << (kClasses - 1);
constexpr uint32_t kUnkept = 0xFFFFFFFFu;
// Marks a block made here; a block Bullet made before the heap was installed (plain malloc) lacks it.
constexpr uint64_t kMark = 0x7457427548656170ull;

// Before every block: 16 bytes, so the block keeps malloc's 16-byte alignment (Bullet's default aligned
// allocator adds its own alignment on top).
struct Header {
    uint64_t mark;
    uint32_t sizeClass;
    uint32_t unused;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;
FreeBlock* g_kept[kClasses] = {};
std::size_t g_keptCount = 0;
std::size_t g_requests = 0;
BulletHeap::Allocate g_allocate = &std::malloc;
BulletHeap::Release g_release = &std::free;

uint32_t ClassOf(std::size_t size) {
    if (size > kLargest)
        return kUnkept;
    uint32_t c = 0;
    while ((kSmallest << c) < size)
        ++c;
    return c;
}

void* HeapAllocate(std::size_t size) {
    const uint32_t sizeClass = ClassOf(size);
    std::lock_guard lock(g_lock);
    ++g_requests;
    if (sizeClass != kUnkept && g_kept[sizeClass]) {
        FreeBlock* block = g_kept[sizeClass];
        g_kept[sizeClass] = block->next;
        --g_keptCount;
        return block;
    }
    const std::size_t bytes = sizeClass == kUnkept ? size : kSmallest << sizeClass;
    auto* header = static_cast<Header*>(g_allocate(sizeof(Header) + bytes));
    if (!header)
        return nullptr;
    *header = Header{kMark, sizeClass, 0};
    return header + 1;
}

void HeapRelease(void* block) {
    if (!block)
        return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->mark != kMark) {
        std::free(block);
        return;
    }
    std::lock_guard lock(g_lock);
    if (header->sizeClass == kUnkept) {
        // Cleared so memory malloc hands out again never looks like a block made here.
        header->mark = 0;
        g_release(header);
        return;
    }
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = g_kept[header->sizeClass];
    g_kept[header->sizeClass] = kept;
    ++g_keptCount;
}

// Each class up to 64 KiB starts with 64 KiB of blocks (768 KiB in all): Bullet's per-step arrays (islands,
// their bodies and manifolds, the solver's) move to a class nothing was freed in yet whenever they reach a new
// peak, and a busy hub holds a dozen of them in the same classes.
constexpr uint32_t kReservedClasses = 12;
constexpr std::size_t kReservedBytesPerClass = 64 * 1024;

void Reserve() {
    for (uint32_t c = 0; c < kReservedClasses; ++c) {
        const std::size_t size = kSmallest << c;
        FreeBlock* made = nullptr;
        for (std::size_t n = 0; n < kReservedBytesPerClass / size; ++n) {
            auto* block = static_cast<FreeBlock*>(HeapAllocate(size));
            if (!block)
                break;
            block->next = made;
            made = block;
        }
        while (made) {
            FreeBlock* next = made->next;
            HeapRelease(made);
            made = next;
        }
    }
}

// Before main, so no block Bullet made with plain malloc reaches HeapRelease.
const bool g_installed = (BulletHeap::Install(), true);

} // namespace

void BulletHeap::Install() {
    static const bool reserved = (Reserve(), true);
    (void)reserved;
    btAlignedAllocSetCustom(&HeapAllocate, &HeapRelease);
}

void BulletHeap::SetBacking(Allocate allocate, Release release) {
    std::lock_guard lock(g_lock);
    g_allocate = allocate;
    g_release = release;
}

void BulletHeap::ResetBacking() { SetBacking(&std::malloc, &std::free); }

std::size_t BulletHeap::KeptBlocks() {
    std::lock_guard lock(g_lock);
    return g_keptCount;
}

std::size_t BulletHeap::Requests() {
    std::lock_guard lock(g_lock);
    return g_requests;
}

} // namespace engine
