#pragma once

/** One iteration of the reaction-diffusion rule over a 128 x 96 wrapping grid,
    vectorised. Used by ReactionDiffusion::step. */
namespace FieldSweep
{
    constexpr int width = 128;
    constexpr int height = 96;
    constexpr float diffU = 0.16f;
    constexpr float diffV = 0.08f;

    /** Reads u and v, writes the next state into uNext and vNext (all width * height,
        the outputs apart from the inputs). Runs the widest variant this CPU supports. */
    void iterate (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept;

    using IterateFunction = void (*) (const float* u, const float* v, float* uNext, float* vNext,
                                      float feed, float kill) noexcept;

    /** One compiled instruction-set variant of iterate; all give the same bits. */
    struct Variant
    {
        const char* name;
        bool supported; // whether this CPU can run it
        IterateFunction iterate;
    };

    struct VariantList
    {
        const Variant* first;
        const Variant* last;
        const Variant* begin() const noexcept { return first; }
        const Variant* end() const noexcept { return last; }
    };

    /** Every compiled variant, widest first (for tests and benchmarks). */
    VariantList variants() noexcept;
}
