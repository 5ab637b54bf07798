#pragma once

/** A setting that glides instead of jumping: every block moves it linearly from the
    value the last block ended at to its new target, one step a sample. Sample i
    (0-based) of an n-sample block uses from + step * (i + 1), step = (target - from) / n,
    so the block's last sample reaches the target. After restart() the next block starts
    at its target (a stage just prepared has nothing to glide from). */
class Glide
{
public:
    /** The next block starts at its target. */
    void restart() noexcept { restarting = true; }

    /** Begins a block of numSamples towards target; false when the value stands still
        (the block may then use the target throughout). */
    bool begin (float target, int numSamples) noexcept
    {
        if (restarting)
        {
            from = target;
            restarting = false;
        }

        to = target;
        step = numSamples > 0 ? (to - from) / (float) numSamples : 0.0f;
        return from != to;
    }

    /** The value of sample i of the block begun. */
    float at (int i) const noexcept { return from + step * (float) (i + 1); }

    /** Ends the block: the next one starts where this one arrived. */
    void finish() noexcept { from = to; }

    /** Where the block begun starts from, and where it arrives. */
    float origin() const noexcept { return from; }
    float target() const noexcept { return to; }

private:
    float from = 0.0f, to = 0.0f, step = 0.0f;
    bool restarting = true;
};
