#pragma once

/** One iteration of the reaction-diffusion rule over a 128 x 96 wrapping grid,
    vectorised. Used by ReactionDiffusion::step. */
namespace FieldSweep
{
    constexpr int width = 128;
    constexpr int height = 96;
    constexpr float diffU = 0.16f;
    constexpr float diffV = 0.08f;

    /** Reads u and v, writes the next state into uNext and vNext (all width * height). */
    void iterate (const float* u, const float* v, float* uNext, float* vNext, float feed, float kill) noexcept;
}
