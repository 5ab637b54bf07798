// The C allocator's entry points, counted per thread and passed on to glibc's own. The
// executable's definitions take the place of libc's for every library loaded, the
// plug-ins included. Nothing here may allocate.

#include "HeapCalls.h"

#include <link.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

// glibc's internal allocator entry points. The replacements below forward to these, because
// calling malloc itself from inside them would recurse into this file.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// Per thread, so only the thread that called begin is counted and other threads' heap calls pass
// through uncounted.
thread_local bool counting = false;
thread_local HeapCalls::Tally tally;

// Where the dynamic loader's code lies, found once before any counting.
std::atomic<std::uintptr_t> loaderStart { 0 }, loaderEnd { 0 };

// Callback for dl_iterate_phdr. It skips every object whose name does not contain "ld-linux". For
// the loader, it spans all PT_LOAD segments, adding dlpi_addr to get run-time addresses, then
// returns 1 to stop the iteration.
int findLoader (dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name == nullptr || std::strstr (info->dlpi_name, "ld-linux") == nullptr)
        return 0;

    std::uintptr_t low = UINTPTR_MAX, high = 0;

    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& segment = info->dlpi_phdr[i];

        if (segment.p_type == PT_LOAD)
        {
            low = std::min (low, (std::uintptr_t) (info->dlpi_addr + segment.p_vaddr));
            high = std::max (high, (std::uintptr_t) (info->dlpi_addr + segment.p_vaddr + segment.p_memsz));
        }
    }

    loaderStart = low;
    loaderEnd = high;
    return 1;
}

bool fromLoader (void* caller) noexcept
{
    const auto at = (std::uintptr_t) caller;
    return at >= loaderStart.load (std::memory_order_relaxed) && at < loaderEnd.load (std::memory_order_relaxed);
}

// Loader allocations go only into loaderAllocations. All others add to the count, the byte total,
// the largest size and, for size 8, the eight-byte count.
void allocated (std::size_t size, void* caller) noexcept
{
    if (! counting)
        return;

    if (fromLoader (caller))
    {
        ++tally.loaderAllocations;
        return;
    }

    ++tally.allocations;
    tally.bytes += size;
    tally.largest = size > tally.largest ? size : tally.largest;

    if (size == 8)
        ++tally.eightByteAllocations;
}

void freed (void* p) noexcept
{
    if (counting && p != nullptr)
        ++tally.frees;
}
}

namespace HeapCalls
{
void begin() noexcept
{
    // The loader's range is looked up only while loaderEnd is still 0, before counting is switched
    // on. Any allocation made during the lookup itself is therefore not counted.
    if (loaderEnd.load() == 0)
        dl_iterate_phdr (findLoader, nullptr);

    tally = {};
    counting = true;
}

Tally end() noexcept
{
    counting = false;
    return tally;
}
}

extern "C"
{
void* malloc (size_t size) noexcept
{
    // __builtin_return_address(0) is the address the call returns to. fromLoader uses it to tell
    // the dynamic loader's requests apart.
    allocated (size, __builtin_return_address (0));
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    allocated (count * size, __builtin_return_address (0));
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size) noexcept
{
    // A realloc counts as one allocation of the new size, whatever block it was given.
    allocated (size, __builtin_return_address (0));
    return __libc_realloc (p, size);
}

void free (void* p) noexcept
{
    // The free is counted before it is passed on, and a null pointer is never counted.
    freed (p);
    __libc_free (p);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    allocated (size, __builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    allocated (size, __builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, size_t alignment, size_t size) noexcept
{
    // An alignment must be a power of two and a multiple of the pointer size; otherwise EINVAL is
    // returned without counting or allocating.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    allocated (size, __builtin_return_address (0));
    void* p = __libc_memalign (alignment, size);

    if (p == nullptr)
        return ENOMEM;

    *out = p;
    return 0;
}

void* valloc (size_t size) noexcept
{
    allocated (size, __builtin_return_address (0));
    // Page alignment of 4096 bytes.
    return __libc_memalign (4096, size);
}
}
