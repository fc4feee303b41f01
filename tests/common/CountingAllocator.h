#pragma once

// Heap allocation counting for "steady state allocates nothing" tests. Include it in exactly one file of a
// test program: it replaces the global operator new and delete in all their forms (aligned ones too) for that
// whole program. Libraries with their own allocator hooks (Bullet, Detour) route them through CountedMalloc /
// CountedFree (CountedBulletAllocations.h does it for Bullet).
// The replacement pairs malloc with free on purpose; GCC cannot see through it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {

inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{false};
// Only the thread that opened the Scope counts: worker and SDK threads allocate on their own schedule, not
// in the frame being measured.
inline thread_local bool countingThread = false;

inline void Note() {
    if (countingThread && counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void* CountedMalloc(std::size_t size) {
    Note();
    return std::malloc(size ? size : 1);
}
inline void CountedFree(void* p) { std::free(p); }
inline void* CountedAlignedMalloc(std::size_t size, std::align_val_t alignment) {
    Note();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(align, size ? (size + align - 1) / align * align : align);
}

// Counts from construction to Stop (or destruction).
class Scope {
public:
    Scope() {
        allocations = 0;
        countingThread = true;
        counting = true;
    }
    ~Scope() { Stop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    long Stop() {
        counting = false;
        countingThread = false;
        return allocations.load();
    }
};

} // namespace counting_allocator

void* operator new(std::size_t size) {
    if (void* p = counting_allocator::CountedMalloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counting_allocator::CountedMalloc(size); }
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = counting_allocator::CountedAlignedMalloc(size, alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counting_allocator::CountedAlignedMalloc(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counting_allocator::CountedAlignedMalloc(size, alignment);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
