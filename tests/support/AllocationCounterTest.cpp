#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <memory>
#include <thread>
#include <vector>

// The real-time tests rely on this counter, so it must see what it claims to see.
TEST (AllocationCounter, CountsThisThreadsAllocationsOnly)
{
    AllocationCounter counter;
    auto p = std::make_unique<int> (3);
    std::vector<float> v (100);
    EXPECT_EQ (counter.count(), 2u);

    std::thread other ([] { std::vector<int> elsewhere (10); });
    other.join();
    EXPECT_LE (counter.count(), 4u); // the thread object itself may allocate and free here, its body does not count
}

TEST (AllocationCounter, CountsFreesToo)
{
    // The buffer escapes through a volatile pointer, so the optimiser cannot drop the pair.
    static int* volatile escaped = nullptr;
    escaped = new int[16];
    AllocationCounter counter;
    delete[] escaped;
    EXPECT_EQ (counter.count(), 1u);
}
