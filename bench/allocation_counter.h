/*
 * Routes the replaced forms of operator new through two helpers, one for plain and one for aligned
 * requests, which count the call and then reserve the memory. The throwing forms add a wrapper
 * that turns null into an exception; the nothrow forms return the null. Both helpers give memory
 * that free accepts, so each delete form is a plain free. Releases are not counted, so the counter
 * only grows.
 */
#pragma once
// Counts every heap allocation of the program that includes this header
// (once, in one file): it replaces the global operators new and delete.
// A benchmark reads `allocations` before and after the work it measures.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> allocations{0};

namespace {

void* allocate(std::size_t size) {
    // Relaxed order is enough for a bare count, since no other data is handed over through it. A
    // request that then fails has been counted too.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a size of 0 with null, which the throwing forms would take for a failure,
    // so one byte is requested instead.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = nullptr;
    // posix_memalign needs a multiple of the pointer size, so an alignment of 4 is raised to 8
    // where pointers have 8 bytes.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    return posix_memalign(&memory, align, size == 0 ? 1 : size) == 0 ? memory : nullptr;
}

template <class... Alignment>
void* allocateOrThrow(std::size_t size, Alignment... alignment) {
    if (void* memory = allocate(size, alignment...)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateOrThrow(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateOrThrow(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, alignment);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
