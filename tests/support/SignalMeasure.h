#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

/** Measurements on rendered signals: levels, single-frequency amplitudes, finiteness. */
namespace SignalMeasure
{
/** Amplitude of the component at freqHz in x[0 .. n): a Hann-windowed single-bin DFT in
    double, scaled so that a sine of amplitude A at freqHz reads A. Components a few
    bins away (n / sampleRate Hz per bin) do not leak in measurably. */
inline double amplitudeAt (const float* x, int n, double freqHz, double sampleRate)
{
    const double twoPi = juce::MathConstants<double>::twoPi;
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (twoPi * i / n);
        const double arg = twoPi * freqHz * i / sampleRate;
        re += w * x[i] * std::cos (arg);
        im += w * x[i] * std::sin (arg);
        windowSum += w;
    }

    return 2.0 * std::hypot (re, im) / windowSum;
}

inline double amplitudeAt (const juce::AudioBuffer<float>& b, int channel, int start, int n, double freqHz, double sampleRate)
{
    return amplitudeAt (b.getReadPointer (channel, start), n, freqHz, sampleRate);
}

inline double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return n > 0 ? std::sqrt (sum / n) : 0.0;
}

/** Largest of the values, where a NaN counts as infinitely large (std::max would drop it). */
inline float largest (float a, float b)
{
    if (std::isnan (b))
        return std::numeric_limits<float>::infinity();
    return b > a ? b : a;
}

/** Largest |x|; infinite if any sample is NaN. */
inline float peak (const float* x, int n)
{
    float p = 0.0f;
    for (int i = 0; i < n; ++i)
        p = largest (p, std::abs (x[i]));
    return p;
}

inline double toDb (double ratio) { return 20.0 * std::log10 (ratio); }

inline bool allFinite (const juce::AudioBuffer<float>& b, int start = 0)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = start; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

/** Largest absolute difference between a[0 .. n) and b[0 .. n); infinite if a NaN is involved. */
inline float maxDifference (const float* a, const float* b, int n)
{
    float d = 0.0f;
    for (int i = 0; i < n; ++i)
        d = largest (d, std::abs (a[i] - b[i]));
    return d;
}

/** Largest absolute difference between two buffers over samples start .. end of the channels both have. */
inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int start, int end)
{
    float d = 0.0f;
    for (int c = 0; c < std::min (a.getNumChannels(), b.getNumChannels()); ++c)
        d = largest (d, maxDifference (a.getReadPointer (c, start), b.getReadPointer (c, start), end - start));
    return d;
}
}
