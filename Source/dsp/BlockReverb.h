#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

/** juce::Reverb (Freeverb's eight combs and four allpasses per side) computed a
    stretch of samples at a time: every sample's arithmetic is juce::Reverb's, in the
    same order, so the output is the same bit for bit; only the bookkeeping differs.
    The combs' and allpasses' delays are all longer than a stretch, so a stretch reads
    what earlier stretches wrote and its own writes can wait until its reads are done;
    the allpasses then run over the whole stretch at once, and the combs' eight
    recursions per side advance together sample by sample. No integer division per
    sample, no allocation after setSampleRate. */
class BlockReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    BlockReverb();

    /** As juce::Reverb::setParameters: the gains and the damping glide over 10 ms. */
    void setParameters (const Parameters& newParams) noexcept;
    const Parameters& getParameters() const noexcept { return parameters; }

    /** Sizes the delay lines for the rate (allocates) and clears them. */
    void setSampleRate (double sampleRate);

    /** Clears the delay lines and the combs' filters. */
    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int numSides = 2;

    /** The longest stretch computed at once. */
    static constexpr int maxStretch = 64;

private:
    struct DelayLine
    {
        std::vector<float> buffer;
        int size = 0;
        int index = 0;

        void setSize (int newSize);
        void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }

        /** Copies the next n samples out (n <= size). */
        void read (float* destination, int n) const noexcept;

        /** Writes the next n samples and moves on by n. */
        void writeAndAdvance (const float* source, int n) noexcept;
    };

    struct Comb
    {
        DelayLine line;
        float last = 0.0f; // the low-pass memory in the loop
    };

    /** The per-sample glides of one stretch. */
    struct Glides
    {
        float damp[maxStretch], oneMinusDamp[maxStretch], feedback[maxStretch];
        float dry[maxStretch], wet1[maxStretch], wet2[maxStretch];
    };

    void takeGlides (Glides& g, int n, bool stereo) noexcept;
    void runCombs (int side, const float* input, const Glides& g, int n, float* output) noexcept;
    void runAllPasses (int side, float* samples, int n) noexcept;
    int stretchLength (int remaining) const noexcept;

    Parameters parameters;
    float gain = 0.015f;

    std::array<std::array<Comb, numCombs>, numSides> combs;
    std::array<std::array<DelayLine, numAllPasses>, numSides> allPasses;
    int shortestLine = 1;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};
