#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

/** juce::Reverb (Freeverb's eight combs and four allpasses per side) computed a
    stretch of samples at a time: every sample's arithmetic is juce::Reverb's, in the
    same order, so the output is the same bit for bit; only the bookkeeping differs.
    The combs' and allpasses' delays are all longer than a stretch, so a stretch reads
    what earlier stretches wrote and its own writes can wait until its reads are done.
    The allpasses then run over a whole stretch at once, and the combs' recursions
    advance four combs to a vector, sample by sample. No integer division per sample,
    no allocation after setSampleRate. */
class BlockReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    BlockReverb();

    /** As juce::Reverb::setParameters: the gains and the damping glide over 10 ms. */
    void setParameters (const Parameters& newParams) noexcept;
    const Parameters& getParameters() const noexcept { return parameters; }

    /** The gains and the damping at their targets at once, without the glide. */
    void jumpToTargets() noexcept;

    /** Sizes the delay lines for the rate (allocates) and clears them. */
    void setSampleRate (double sampleRate);

    /** Clears the delay lines and the combs' filters. */
    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int numSides = 2;

    /** The longest stretch computed at once (the shortest line is longer at 44.1 kHz
        and above; lower rates take shorter stretches). */
    static constexpr int maxStretch = 256;

private:
    /** A line read and written in place: a stretch never runs past its end, which has a
        few samples of slack after it for reads four at a time. */
    struct DelayLine
    {
        static constexpr int slack = 4;

        std::vector<float> buffer;
        int size = 0;
        int index = 0;

        void setSize (int newSize);
        void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }

        float* now() noexcept { return buffer.data() + index; }
        int untilEnd() const noexcept { return size - index; }

        void advance (int n) noexcept
        {
            index += n;
            if (index >= size)
                index -= size;
        }
    };

    struct Comb
    {
        DelayLine line;
        float last = 0.0f; // the low-pass memory in the loop
    };

    static constexpr int maxCombs = numSides * numCombs;

    /** One stretch's working arrays: too large for an audio thread's stack. */
    struct Stretch
    {
        // The glides sample by sample.
        float damp[maxStretch], oneMinusDamp[maxStretch], feedback[maxStretch];
        float dry[maxStretch], wet1[maxStretch], wet2[maxStretch];

        float input[maxStretch];
        float out[numSides][maxStretch];

        // What the combs' lines give out (written before the stretch began) and what
        // they take in, turned so that one sample's combs lie together.
        alignas (16) float delayedAt[maxStretch][maxCombs];
        alignas (16) float writtenAt[maxStretch][maxCombs];
    };

    void takeGlides (int n, bool stereo) noexcept;
    void runCombs (int sides, int n) noexcept;
    void runAllPasses (int side, float* samples, int n) noexcept;
    int stretchLength (int remaining, int sides) const noexcept;

    Parameters parameters;
    float gain = 0.015f;

    std::array<std::array<Comb, numCombs>, numSides> combs;
    std::array<std::array<DelayLine, numAllPasses>, numSides> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    Stretch stretch;
};
