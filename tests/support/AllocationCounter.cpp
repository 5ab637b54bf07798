/*
 * Replaces the global operator new and delete, so each allocation, and each free of a non-null
 * pointer, made on a thread while that thread's counting flag is set adds one to a thread-local
 * total. An AllocationCounter records the total when it is constructed, sets the flag, and
 * restores the flag it found when it is destroyed, so counters can nest. count returns the growth
 * since construction.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0; // allocations and frees

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;

    // A request for zero bytes is raised to one, so every successful call returns its own pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    // A failed allocation throws, as a throwing operator new must.
    throw std::bad_alloc();
}

// Freeing is as bad as allocating on the audio thread: it may take the allocator's lock.
void release (void* p) noexcept
{
    // Freeing null allocates nothing and is not counted.
    if (counting && p != nullptr)
        ++allocations;

    std::free (p);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;

    const auto align = static_cast<std::size_t> (alignment);
    // std::aligned_alloc takes a size that is a multiple of the alignment, so the size is rounded
    // up: 20 bytes at alignment 16 becomes 32.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
}

AllocationCounter::AllocationCounter() : start (allocations), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

std::size_t AllocationCounter::count() const noexcept
{
    return allocations - start;
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the bad_alloc into a null result.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
// Aligned blocks come from std::aligned_alloc, so they are also freed with std::free through
// release.
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
