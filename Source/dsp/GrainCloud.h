#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <random>
#include <vector>

#include "dsp/Glide.h"
#include "dsp/SwitchFade.h"

/** Granular echo cloud: records the input into a two-second ring per channel and plays
    it back as overlapping Hann-windowed grains, each a copy of the input delayed by
    10 ms plus a random 0 .. 890 ms times spread. Mono or stereo (channels from the third
    on pass untouched). A new mix, and the wet gain that follows the density, glide
    across the next block sample by sample (see Glide); the first settings after prepare
    apply at once. Audio thread only; nothing allocates after prepare. */
class GrainCloud
{
public:
    static constexpr int numVoices = 24;
    static constexpr int minGrainLength = 64; // samples

    /** One grain voice. */
    struct Grain
    {
        bool active = false;
        float pos = 0.0f;   // fractional read index into the buffers
        float phase = 0.0f; // 0..1 through the grain
        float inc = 0.0f;   // phase increment per sample, 1 / grain length
        int age = 0;        // samples sounded so far
    };

    /** Uniform float in [0, 1) from exactly one 32-bit draw, u * 2^-32, so the delay
        sequence depends only on the engine. */
    struct UnitDistribution
    {
        float operator() (std::mt19937& engine) const noexcept;
    };

    /** Sizes one two-second ring per channel (zeros), stops every voice and restarts
        the write index and the grain clock. The random generator runs on. */
    void prepare (double newSampleRate, int numChannels);

    /** Starts the grains again as a fresh stage would: the generator from its first
        value, a grain at once, then one every interval. Grains still sounding fade out over
        10 ms, as a switch fades (they read only what was recorded before the restart
        until then). The rings keep what they recorded, turned so that recording goes on
        at index 0: where new grains read no longer depends on how long the stage ran.
        Nothing allocates. */
    void restart() noexcept;

    /** The next mix and wet gain apply at once, as after prepare (for a start where
        nothing sounds). */
    void jumpToNextSettings() noexcept
    {
        mixGlide.restart();
        normGlide.restart();
    }

    /** sizeMs: grain length in ms (see grainLengthFor).
        density: 0..1, overlap 1 + 3 * density grains at a time.
        spread: 0..1, scales the random part of the grain delays (0 = all 10 ms).
        mix: 0 = input only, 1 = grains only.
        Values outside 0..1 are clamped; a call with a non-finite value is ignored. */
    void setParams (float sizeMs, float density, float newSpread, float mix) noexcept;

    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Grain length in samples for a size in ms: rounded (halves away from zero), at
        least 64, at most half the ring. */
    static int grainLengthFor (float sizeMs, double sampleRate, int bufferLength) noexcept;

    std::vector<std::vector<float>> buffers; // one recording ring per prepared channel
    std::array<Grain, numVoices> grainVoices {};
    int bufferLength = 0;  // samples in each ring
    int writePos = 0;      // next write index, shared by all channels
    int grainLength = 2048; // samples, for new grains
    int interval = 512;    // samples between grain starts
    int spawnCountdown = 0; // samples until the next grain start
    float overlap = 2.0f;  // grains sounding at once, 1 + 3 * density
    float spread = 0.3f;   // 0..1
    float wetMix = 0.0f;   // 0..1
    float norm = 1.0f;     // wet gain 2 / overlap: overlapping Hann windows sum to 1
    double sampleRate = 48000.0;
    static constexpr std::mt19937::result_type generatorSeed = 1234;
    std::mt19937 rng { generatorSeed }; // grain delays; started again only by restart
    UnitDistribution delayDist;

private:
    static constexpr int stretchLength = 256; // samples recorded, then played, at a time

    void startGrain() noexcept;
    void renderVoices (const float* const* rings, int numChannels, float (*wet)[stretchLength], int from, int to) noexcept;
    void addFadingVoices (const float* const* rings, int numChannels, float (*wet)[stretchLength], int n) noexcept;

    // The sounding voices' indices in ascending order (the order their outputs are
    // summed in), so a sample visits only those instead of all 24.
    std::array<int, numVoices> sounding {};
    int numSounding = 0;

    // Grains of one length step through the same phases from 0, so they share their
    // window's values: those of the newest grains' increment, worked out as far as any
    // grain has come (sized in prepare for the longest grain).
    std::vector<float> sharedWindow;
    float sharedInc = 0.0f;
    float sharedPhase = 0.0f; // the phase of the next value to work out
    int sharedFilled = 0;

    Glide mixGlide, normGlide;

    // The grains a restart let go, while they fade out.
    std::array<Grain, numVoices> fadingVoices {};
    int numFading = 0;
    SwitchFade fadingGain;
};
