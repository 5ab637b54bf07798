#pragma once

/** How long the effect chain can still sound after its input stops, from its settings:
    the filter's resonance and the frequency shifter's allpass chains ring down, the
    grain cloud replays up to a grain's delay and length, the delay's echoes fall by the
    feedback each round, and the reverb's longest comb falls by its feedback each round;
    in series their tails add up. Each is counted until it is below -60 dB of a
    full-scale input, an upper bound: the reverb starts far below full scale and the
    loops' filters take away more. */
namespace TailLength
{
    constexpr double maxSeconds = 30.0;
    constexpr double silence = 0.001; // -60 dB

    struct Settings
    {
        double sampleRate = 48000.0; // the filter's and the shifter's rings are counted in samples

        bool filterOn = false;
        double filterCutoffHz = 1500.0;
        double filterQ = 0.7;

        bool shifterOn = false;
        double shiftMix = 0.0;

        bool grainsOn = false;
        double grainSizeMs = 60.0;
        double grainSpread = 0.3;  // 0..1
        double grainMix = 0.0;

        bool spaceOn = false;
        double delayMs = 350.0;
        double delayFeedback = 0.35; // 0..0.95
        double delayMix = 0.25;
        double reverbSize = 0.5;     // 0..1
        double reverbMix = 0.25;

        double mix = 1.0; // dry/wet: at 0 only the dry signal leaves
    };

    /** The reverb's tuning: its longest comb in seconds, and its loop gain for a room size. */
    constexpr double longestComb = (1617.0 + 23.0) / 44100.0;
    constexpr double allPasses = (556.0 + 441.0 + 341.0 + 225.0 + 4 * 23.0) / 44100.0;

    /** The filter's ring after a full-scale input stops. Left alone, its integrators
        decay like a pair of poles at s = -sigma +- j omegaD (the eigenvalues of their
        update, taken back through s = sampleRate * ln z); a ring that starts at level P
        falls no slower than P e^(-sigma t) (1 + (omega0 + sigma) min (t, knee)), which
        covers the slow start of a filter damped almost to Q 0.5. P is the most a
        full-scale input can leave it ringing at: a square wave at the resonance, 4 / pi
        times the peak gain (Q / sqrt (1 - 1 / (4 Q^2)) above Q 0.707, else 1). The same
        for every morph: each blend of the responses rings with the same poles and peaks
        no higher than the loudest response. Measured on the filter itself, the bound is
        within 8 % of the longest ring at high resonance and low cutoffs. */
    double filterSeconds (double cutoffHz, double q, double sampleRate) noexcept;

    /** The frequency shifter's ring at a wet mix: its slowest allpass section (poles at
        the radius of its coefficient) falls from 4 times the wet mix, the most a
        full-scale input leaves in the two paths together (a step, measured). */
    double shifterSeconds (double shiftMix, double sampleRate) noexcept;

    /** The grains' replay: the longest delay a grain starts at plus its length. */
    double grainSeconds (double sizeMs, double spread) noexcept;

    /** The delay's echoes: one every delay time, the first at the delay mix, each next
        one feedback times the last, until below -60 dB. */
    double delaySeconds (double delayMs, double feedback, double delayMix) noexcept;

    /** The reverb's decay to -60 dB through its longest comb (juce::Reverb's tuning),
        from the most its combs can put out at this mix. */
    double reverbSeconds (double roomSize, double reverbMix) noexcept;

    /** The delay and the reverb in series: the echoes, each setting off the reverb,
        with the reverb's dry path letting the echoes through at 1 - reverb mix. Found on
        a 5 ms grid, each step counting the echoes that arrive before its end. */
    double spaceSeconds (double delayMs, double feedback, double delayMix, double roomSize, double reverbMix) noexcept;

    /** The whole chain's tail, at most maxSeconds; 0 with every tail-making module off. */
    double seconds (const Settings&) noexcept;
}
