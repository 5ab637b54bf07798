#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

#include "dsp/BlockReverb.h"
#include "dsp/Glide.h"

/** A feedback delay (up to 1.2 s, low-pass damped in the loop) followed in series by
    juce::Reverb's reverb (as BlockReverb, the same bits faster). Mono or stereo: channels
    from the third on pass untouched.

    Nothing jumps: a new delay time crossfades linearly from the old read position to the
    new one over 10 ms (a time asked for during a crossfade waits for it to end, the
    latest one winning); a new feedback or delay mix glides across the next block sample
    by sample (see Glide); juce::Reverb glides its own settings. The first settings after
    prepare apply at once, the reverb's too. Audio thread only; nothing allocates after
    prepare. */
class ReverbDelay
{
public:
    static constexpr int maxChannels = 2;
    static constexpr float maxFeedback = 0.95f;
    static constexpr float reverbDamping = 0.4f;
    static constexpr float loopDamping = 0.3f; // one-pole coefficient of the fed-back signal
    static constexpr double crossfadeSeconds = 0.01;

    /** Sizes one 1.2 s line per channel (zeros), clears the loop filters, and sets up and
        clears the reverb for the sample rate. */
    void prepare (double newSampleRate, int numChannels);

    /** The next settings apply at once, as after prepare, the reverb's own glides
        included (for a start where nothing sounds); the lines and the reverb keep what
        they hold. */
    void jumpToNextSettings() noexcept;

    /** delayMs: delay time in ms, limited to 1 sample .. line length - 2 samples.
        feedbackAmount: 0..0.95 (clamped).
        delayMix: delay wet amount 0..1 (clamped); 0 passes the input while the line runs on.
        roomSize: reverb size 0..1 (clamped).
        reverbMix: reverb wet level 0..1 (clamped); the dry signal leaves at 1 - reverbMix
        of its level (so at 0 the reverb passes the signal unchanged).
        A call with a non-finite value is ignored. */
    void setParams (double delayMs, float feedbackAmount, float delayMix, float roomSize, float reverbMix) noexcept;

    /** The delay over the whole block, then the reverb over the whole block. */
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        processDelay (buffer);
        processReverb (buffer);
    }

    /** The delay alone, in place. */
    void processDelay (juce::AudioBuffer<float>& buffer) noexcept;

    /** The reverb alone, in place: mono for one channel, stereo for two. */
    void processReverb (juce::AudioBuffer<float>& buffer) noexcept;

    /** Delay time in ms: freeMs when not synced; otherwise the length of the note
        division (item 0 "1/1" .. 7 "1/16T", fractional part dropped, clamped) at bpm. */
    static double delayTimeMs (bool sync, float freeMs, float division, double bpm) noexcept;

    std::vector<std::vector<float>> buffers; // one delay line per prepared channel (at most two)
    BlockReverb reverb;
    int delayLength = 0;         // samples in each line
    int writeIndex = 0;          // shared write position of all lines
    float delaySamples = 4800.0f; // delay time in samples the read position is at or crossfading to
    float feedback = 0.3f;       // 0..0.95
    float wetMix = 0.0f;         // delay wet amount 0..1
    std::array<float, maxChannels> damp {}; // one-pole low-pass memories of the loops
    double sampleRate = 48000.0;

private:
    int activeChannels (const juce::AudioBuffer<float>& buffer) const noexcept;

    /** Where a delay of the given samples reads now: two neighbours and the fraction. */
    struct Tap
    {
        int i0 = 0, i1 = 0;
        float f = 0.0f;
    };

    Tap readPosition (float delay) const noexcept;

    float requestedDelay = 4800.0f; // the delay time asked for last, in samples
    float fadingFromDelay = 0.0f;   // the old read position's delay during a crossfade
    int crossfadeLength = 480;      // samples
    int crossfadeLeft = 0;          // samples of the running crossfade still to go
    bool restarting = true;         // the next settings apply at once
    Glide feedbackGlide, mixGlide;
};
