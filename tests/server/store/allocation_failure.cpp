/*
 * Replaces the program's global new and delete so that a test can make one chosen allocation fail.
 * The new forms go through Allocate, which throws once if the calling thread has set its flag, and
 * the delete forms hand the memory to free.
 */
#include "tests/server/store/allocation_failure.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

// The replaced operators of this test program: every form, so that none is left to a runtime whose operator
// delete would not expect memory from these (the sanitizer build checks that news and deletes match).

namespace {

// Kept per thread, so allocations on other threads neither fail nor use up the request.
thread_local bool tFailNext = false;

void* Allocate(std::size_t size, std::size_t alignment) {
    if (tFailNext) {
        // Cleared before the throw, so that code handling the failure can allocate again.
        tFailNext = false;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like a failure here.
    if (size == 0) size = 1;
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
    if (alignment > alignof(std::max_align_t)) size = (size + alignment - 1) / alignment * alignment;
    // As the standard asks of operator new, the handler may free memory, after which the
    // allocation is tried again; without a handler it fails.
    for (;;) {
        void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, size) : std::malloc(size);
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// Catches everything, since a new handler may throw too.
void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

namespace test_support {

void FailNextAllocationOnThisThread() { tFailNext = true; }
// Withdraws a request that no allocation has used up; otherwise it would hit a later, unrelated
// one.
void LetAllocationsSucceedOnThisThread() { tFailNext = false; }

}  // namespace test_support

void* operator new(std::size_t size) { return Allocate(size, kPlain); }
void* operator new[](std::size_t size) { return Allocate(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size, static_cast<std::size_t>(a));
}
// free takes memory from both malloc and aligned_alloc, so size and alignment can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
