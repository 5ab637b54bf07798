#include "dsp/TailLength.h"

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

    if (s.grainsOn && s.grainMix > 0.0)
        tail += grainSeconds (s.grainSizeMs, s.grainSpread);

    if (s.spaceOn)
        tail += spaceSeconds (s.delayMs, s.delayFeedback, s.delayMix, s.reverbSize, s.reverbMix);

    return std::min (tail, maxSeconds);
}
}
