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
    EXPECT_LE (counter.count(), 3u); // the thread object itself may allocate here, its body does not count
}
