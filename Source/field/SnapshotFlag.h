#pragma once

#include <atomic>

/** An atomic bool that copies by value, so the field stays copyable (tests and tools
    copy it to replay steps). The editor reads it without a lock. */
class SnapshotFlag
{
public:
    SnapshotFlag() noexcept = default;
    SnapshotFlag (const SnapshotFlag& other) noexcept : value (other.load()) {}
    SnapshotFlag& operator= (const SnapshotFlag& other) noexcept { store (other.load()); return *this; }

    bool load() const noexcept { return value.load (std::memory_order_acquire); }
    void store (bool newValue) noexcept { value.store (newValue, std::memory_order_release); }

private:
    std::atomic<bool> value { false };
};
