#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/Glide.h"

/** Two-pole state-variable filter (trapezoidal integrators) whose output blends from
    low-pass (morph 0) through band-pass (0.5) to high-pass (1). One state per prepared
    channel. New settings glide across the next block: the blend sample by sample, the
    cutoff and Q in pieces of 32 samples, each piece taking the value of its last sample
    (see Glide). The first settings after prepare apply at once. Audio thread only;
    nothing allocates after prepare. */
class MultiFilter
{
public:
    /** The two integrator memories of one channel; zero when cleared. */
    struct State
    {
        float ic1eq = 0.0f;
        float ic2eq = 0.0f;
    };

    static constexpr int coefficientPiece = 32; // samples

    /** Clears one state per channel and sets the default response: low-pass at
        min(1500 Hz, 0.49 * sampleRate), Q 0.7. */
    void prepare (double newSampleRate, int numChannels);

    /** The next settings apply at once, as after prepare (for a start where nothing
        sounds); the states keep what they hold. */
    void jumpToNextSettings() noexcept
    {
        for (auto* glide : { &cutoffGlide, &qGlide, &blendGlide })
            glide->restart();
    }

    /** cutoffHz: corner in Hz, limited to 20 Hz .. 0.49 * sampleRate.
        q: quality, below 0.5 counts as 0.5, above 12 as 12 (see resonanceToQ).
        morph: 0 low-pass, 0.5 band-pass, 1 high-pass, linear blends between.
        A call with a non-finite value is ignored. */
    void setParams (float cutoffHz, float q, float morph) noexcept;

    /** Filters channels 0 .. min(buffer channels, prepared channels) - 1 in place;
        further channels pass untouched. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Resonance control (normalised value plus modulation, may leave 0..1) to Q:
        0.5 at 0 and below, 10 at 1 and above, linear between. */
    static float resonanceToQ (float resonance) noexcept;

    /** The integrator gain for a cutoff, limited to 20 Hz .. 0.49 * sampleRate. */
    static float integratorGain (float cutoffHz, double sampleRate) noexcept;

    /** The damping for a Q: 1 / Q, with Q held to 0.5 .. 12. */
    static float damping (float q) noexcept;

    std::vector<State> states; // one per prepared channel
    double sampleRate = 48000.0;

    // The response the settings ask for (reached by the end of the next block).
    float g = 0.0f;  // tan(pi * fc / sampleRate), the prewarped integrator gain
    float k = 1.0f;  // damping, 1 / Q
    float a1 = 0.0f; // 1 / (1 + g * (g + k))
    float a2 = 0.0f; // g * a1
    float a3 = 0.0f; // g * a2
    float blend = 0.0f; // response blend 0..1 (the morph)

private:
    struct Coefficients
    {
        float g, k, a1, a2, a3;
    };

    Coefficients coefficientsFor (float cutoffHz, float q) const noexcept;
    void setCoefficients (const Coefficients&) noexcept;
    void processSteady (juce::AudioBuffer<float>&, int numChannels) noexcept;
    void processGliding (juce::AudioBuffer<float>&, int numChannels) noexcept;

    Glide cutoffGlide, qGlide, blendGlide;
    float cutoffTarget = 1500.0f, qTarget = 0.7f;
};
