#pragma once

#include <cstddef>

/** Counts heap allocations and frees made by the current thread while an instance is
    alive. The test binary replaces the global operator new and delete to feed it. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::size_t start;
    bool wasCounting;
};
