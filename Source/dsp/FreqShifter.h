#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

#include "dsp/Glide.h"
#include "dsp/SwitchFade.h"

/** Single-sideband frequency shifter: moves every frequency by the same number of hertz.

    Two chains of four second-order allpass sections (y = a^2 (x + y[n-2]) - x[n-2])
    form a phase-difference network: path A, with a one-sample delay in front, lags
    path B by 90 degrees within about 0.7 degrees from 40 Hz to 23 kHz at 48 kHz. Mixing
    i (path A) and q (path B) as i * cos + q * sin of an oscillator keeps only the
    upper sideband for a positive shift, the lower one for a negative shift. A new mix
    glides across the next block sample by sample (see Glide); the first after prepare
    applies at once. A new shift changes the oscillator's speed, never its phase.
    Audio thread only; nothing allocates after prepare. */
class FreqShifter
{
public:
    static constexpr int sectionsPerPath = 4;

    /** Memories of one channel: 33 floats, all zero when cleared. */
    struct Channel
    {
        struct Section
        {
            float x1 = 0.0f, x2 = 0.0f; // last two inputs
            float y1 = 0.0f, y2 = 0.0f; // last two outputs
        };

        std::array<Section, 2 * sectionsPerPath> sections {}; // path A's four, then path B's four
        float z1 = 0.0f; // previous input sample: path A's one-sample delay
    };

    /** Section coefficients in processing order; a section multiplies by the square. */
    static constexpr float pathA[sectionsPerPath] = { 0.6923877596855164f, 0.9360654354095459f,
                                                      0.988229513168335f, 0.9987488389015198f };
    static constexpr float pathB[sectionsPerPath] = { 0.4021921157836914f, 0.8561710715293884f,
                                                      0.9722909331321716f, 0.9952884912490845f };

    /** Clears one Channel per channel and restarts the oscillator at phase 0. */
    void prepare (double newSampleRate, int numChannels);

    /** Starts the oscillator again at phase 0. While the allpass memories still hold a
        signal, the old oscillator fades out against the new one over 10 ms, as a switch
        fades, so the sound does not jump; otherwise the new one starts at once. */
    void restart() noexcept;

    /** The next mix applies at once, as after prepare (for a start where nothing sounds). */
    void jumpToNextSettings() noexcept { mixGlide.restart(); }

    /** newShiftHz: shift in Hz, positive moves up, negative down.
        mix: 0 = input only, 1 = shifted only (clamped to 0..1).
        A call with a non-finite value is ignored. */
    void setParams (double newShiftHz, float mix) noexcept;

    /** Shifts channels 0 .. min(buffer channels, prepared channels) - 1 in place. The
        oscillator advances by the block length even when no channel is processed. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    std::vector<Channel> channels; // one per prepared channel
    double sampleRate = 48000.0;
    double phase = 0.0;   // oscillator phase in radians, kept in [0, 2 pi)
    double shiftHz = 0.0; // current shift in Hz
    float wetMix = 1.0f;  // 0..1

private:
    void processRun (Channel& first, Channel* second, float* firstData, float* secondData, int n,
                     const float* sines, const float* cosines, bool gliding, int offset) noexcept;
    void blendOutgoingOscillator (float* sines, float* cosines, int n, double delta) noexcept;

    Glide mixGlide;

    // The oscillator a restart replaced, while it fades out (off: none).
    SwitchFade outgoing;
    double outgoingPhase = 0.0;
};
