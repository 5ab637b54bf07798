#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Finds the onsets in the input (a hit, a plucked note, a consonant) and says how bright
    and how loud each one is, so the audio can paint the field.

    Sample by sample, so it hears the same onsets at any block size: the input, high-passed
    at 30 Hz (a DC offset or a slow drift is no onset), gives an energy smoothed over 8 ms.
    An onset is that energy rising to three times (+4.8 dB) the most it was in the 25 ms
    before the last 5, while loud enough for the sensitivity, at least 50 ms after the
    last; the next must wait until the energy has stopped rising (below 1.5 times that
    most). A sustained tone is heard once, at its start, a swell too slow to rise that
    fast not at all, and the beating of a chord, which repeats within 25 ms, never rises
    above what it was. For 10 ms after an onset the detector listens: the
    brightness is the spectral centroid estimated from the energy of the signal's slope
    against its own, on a log scale from 50 Hz (0) to 12 kHz (1); the loudness is the peak
    times the sensitivity, in dB from the threshold (0) to full scale (1).

    Samples that are not finite or beyond any real signal (|x| > 64) are passed over as if
    they were not there. Audio thread: nothing allocates after prepare. */
class OnsetDetector
{
public:
    struct Onset
    {
        float brightness = 0.0f; // 0 dark .. 1 bright
        float loudness = 0.0f;   // 0 at the threshold .. 1 at full scale
    };

    /** At most this many onsets are reported per call; more are dropped. */
    static constexpr int maxOnsetsPerCall = 16;

    struct Onsets
    {
        std::array<Onset, maxOnsetsPerCall> found {};
        int count = 0;
    };

    /** Peak times sensitivity an onset must reach. */
    static constexpr float threshold = 0.1f;

    void prepare (double sampleRate, int numChannels);

    /** Forgets everything heard: the next sound starts fresh. */
    void reset() noexcept;

    /** Listens to numChannels channels of the block; sensitivity scales the input (the
        envelope's "envSense"). Onsets whose listening ends in this block are added to out. */
    void process (const juce::AudioBuffer<float>&, int numChannels, float sensitivity, Onsets& out) noexcept;

private:
    static constexpr int maxChannels = 2;

    struct HighPass
    {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    void finishListening (float sensitivity, Onsets& out) noexcept;

    double rate = 48000.0;
    int channels = 0;

    // 30 Hz Butterworth high-pass (RBJ biquad), per channel.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    std::array<HighPass, maxChannels> highPass {};
    std::array<float, maxChannels> previous {};

    // The fast energy, what it was over the last historyLength milliseconds, and the most of that.
    static constexpr int historyLength = 30, risingLength = 5;
    float fastCoefficient = 1;
    float fast = 0, recent = 0;
    std::array<float, historyLength> history {};
    int historyPosition = 0, hopSamples = 1, hopLeft = 1;
    bool armed = true;
    int sinceOnset = 0, refractorySamples = 0;

    // Listening after an onset.
    int listenLength = 0, listenLeft = 0;
    double energy = 0, slopeEnergy = 0;
    float peak = 0;
};
