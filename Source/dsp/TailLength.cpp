#include "dsp/TailLength.h"

#include "dsp/FreqShifter.h"
#include "dsp/MultiFilter.h"

#include <algorithm>
#include <cmath>

namespace TailLength
{
double grainSeconds (double sizeMs, double spread) noexcept
{
    // A grain starts 10 ms plus up to 890 ms times the spread behind the input.
    return 0.01 + std::clamp (spread, 0.0, 1.0) * 0.89 + std::max (0.0, sizeMs) * 0.001;
}

namespace
{
// Rounds of a loop with this gain until a start level falls below -60 dB.
double roundsToSilence (double start, double loop) noexcept
{
    if (start <= silence)
        return 0.0;

    return std::ceil (std::log (silence / start) / std::log (loop));
}
}

double filterSeconds (double cutoffHz, double q, double sampleRate) noexcept
{
    if (! (sampleRate > 0.0))
        return 0.0;

    const double g = MultiFilter::integratorGain ((float) cutoffHz, sampleRate);
    const double k = MultiFilter::damping ((float) q);

    // With no input the integrators (ic1eq, ic2eq) step by a 2 x 2 matrix with this
    // trace and determinant; its eigenvalues are the filter's poles.
    const double norm = 1.0 + g * (g + k);
    const double trace = 2.0 * (1.0 - g * g) / norm;
    const double det = (1.0 - g * k + g * g) / norm;
    const double discriminant = trace * trace - 4.0 * det;
    double sigma = 0.0, omegaD = 0.0;

    if (discriminant < 0.0)
    {
        // A pair swinging at omegaD, both at radius sqrt (det).
        sigma = -0.5 * std::log (det) * sampleRate;
        omegaD = std::atan2 (std::sqrt (-discriminant), trace) * sampleRate;
    }
    else
    {
        // Real poles (Q 0.5 at most, give or take rounding): the slower one sets the
        // pace, and the envelope may grow with t as a double pole's does.
        const double slowest = 0.5 * (std::abs (trace) + std::sqrt (discriminant));
        sigma = -std::log (slowest) * sampleRate;
    }

    const double omega0 = std::sqrt (sigma * sigma + omegaD * omegaD);

    if (! (sigma > 0.0))
        return maxSeconds;

    const double peakGain = q > std::sqrt (0.5) ? q / std::sqrt (1.0 - 1.0 / (4.0 * q * q)) : 1.0;
    const double start = 4.0 / juce::MathConstants<double>::pi * peakGain;

    // The ring's level: start * e^(-sigma t) * (1 + c * min (t, knee)). A sampled swing's
    // sin (n theta) / sin (theta) stays below 1 / sin (theta), so the knee is where that
    // limit takes over; near half the sample rate, where theta nears pi, it grows with n
    // as a double pole's does. The last time the level is at -60 dB solves
    // t = (ln (start / silence) + ln (1 + c * min (t, knee))) / sigma, whose right side
    // grows ever more slowly in t: stepping it from below converges.
    const double c = omega0 + sigma;
    const double swing = std::abs (std::sin (omegaD / sampleRate)) * sampleRate;
    const double knee = swing > 0.0 ? 1.0 / swing : maxSeconds;
    double t = std::log (start / silence) / sigma;

    for (int i = 0; i < 64; ++i)
    {
        const double next = (std::log (start / silence) + std::log1p (c * std::min (t, knee))) / sigma;

        if (next - t < 1.0e-9)
            break;

        t = next;
    }

    return std::min (t, maxSeconds);
}

double shifterSeconds (double shiftMix, double sampleRate) noexcept
{
    const double start = 4.0 * std::clamp (shiftMix, 0.0, 1.0);

    if (start <= silence || ! (sampleRate > 0.0))
        return 0.0;

    double slowest = 0.0;

    for (int i = 0; i < FreqShifter::sectionsPerPath; ++i)
        slowest = std::max ({ slowest, (double) FreqShifter::pathA[i], (double) FreqShifter::pathB[i] });

    return std::log (silence / start) / std::log (slowest) / sampleRate;
}

double delaySeconds (double delayMs, double feedback, double delayMix) noexcept
{
    const double period = std::max (0.0, delayMs) * 0.001;
    const double loop = std::clamp (feedback, 0.0, 0.95);
    const double firstEcho = std::clamp (delayMix, 0.0, 1.0);

    if (firstEcho <= silence)
        return 0.0;

    if (loop <= silence)
        return period;

    return period * (1.0 + roundsToSilence (firstEcho, loop));
}

// juce::Reverb: its longest comb is fed back by 0.7 + 0.28 * room size through a filter
// that passes low frequencies whole; its eight combs take both inputs at 0.015 and
// leave at up to 3 times the mix.
double reverbLoop (double roomSize) noexcept { return 0.7 + 0.28 * std::clamp (roomSize, 0.0, 1.0); }
double reverbLoudest (double reverbMix) noexcept { return std::min (1.0, 8.0 * 2.0 * 0.015 * 3.0 * std::clamp (reverbMix, 0.0, 1.0)); }

double reverbSeconds (double roomSize, double reverbMix) noexcept
{
    return longestComb * roundsToSilence (reverbLoudest (reverbMix), reverbLoop (roomSize)) + allPasses;
}

double spaceSeconds (double delayMs, double feedback, double delayMix, double roomSize, double reverbMix) noexcept
{
    const double echoes = delayMix > 0.0 ? delaySeconds (delayMs, feedback, delayMix) : 0.0;

    if (! (reverbMix > 0.0))
        return echoes;

    const double period = std::max (1.0e-3, delayMs * 0.001);
    const double fb = std::clamp (feedback, 0.0, 0.95);
    const double m = delayMix > 0.0 ? std::clamp (delayMix, 0.0, 1.0) : 0.0;
    const double start = reverbLoudest (reverbMix);
    const double loop = reverbLoop (roomSize);
    const double decayPerSecond = std::log (loop) / longestComb; // the reverb's envelope: start * e^(decayPerSecond * t)

    // At time t the reverb rings from the input (1 - m at 0) and from every echo k so far
    // (m * fb^(k-1) at k * period): start * e^(decay * t) * ((1 - m) + m * sum_k fb^(k-1) e^(-decay * k * period)).
    const double perEcho = std::exp (-decayPerSecond * period); // > 1
    const double q = fb * perEcho;

    auto ringing = [&] (double t, double echoesBy)
    {
        const double arrived = std::floor (echoesBy / period);
        double sum = 0.0;

        if (arrived >= 1.0 && m > 0.0)
            sum = q == 1.0 ? perEcho * arrived : perEcho * (std::pow (q, arrived) - 1.0) / (q - 1.0);

        return start * std::exp (decayPerSecond * t) * ((1.0 - m) + m * sum);
    };

    constexpr double step = 0.005;
    double lastLoud = 0.0;

    for (double t = 0.0; t < maxSeconds; t += step)
        if (ringing (t, t + step) >= silence)
            lastLoud = t + step;

    return std::max (echoes, lastLoud + allPasses);
}

double seconds (const Settings& s) noexcept
{
    if (! (s.mix > 0.0))
        return 0.0;

    double tail = 0.0;

    if (s.filterOn)
        tail += filterSeconds (s.filterCutoffHz, s.filterQ, s.sampleRate);

    if (s.shifterOn)
        tail += shifterSeconds (s.shiftMix, s.sampleRate);

    if (s.grainsOn && s.grainMix > 0.0)
        tail += grainSeconds (s.grainSizeMs, s.grainSpread);

    if (s.spaceOn)
        tail += spaceSeconds (s.delayMs, s.delayFeedback, s.delayMix, s.reverbSize, s.reverbMix);

    return std::min (tail, maxSeconds);
}
}
