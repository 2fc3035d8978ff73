#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace server {

// Allocator for large arrays read at random (indexes over a million entries): allocations of 2 MiB and more are
// aligned to 2 MiB and advised to the kernel as huge pages, so a random read misses the TLB far less often.
// Smaller ones come from the ordinary heap.
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    static std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
        void* memory = std::aligned_alloc(kHugePage, Rounded(bytes));
        if (memory == nullptr) throw std::bad_alloc();
        // Advice only: where the kernel keeps huge pages off, this fails and the memory works all the same.
        ::madvise(memory, Rounded(bytes), MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) {
            ::operator delete (memory, std::align_val_t{alignof(T)});
            return;
        }
        std::free(memory);
    }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace server
