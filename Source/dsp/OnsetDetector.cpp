/*
 * Detects onsets sample by sample. Samples in which any channel is non-finite or over 64 in
 * magnitude are skipped. Each channel is high-passed at 30 Hz, and the per-sample maxima across
 * channels of energy, slope energy and magnitude drive an 8 ms energy envelope. Once a millisecond
 * that envelope is stored in a ring, and the recent level is taken from the ring's older entries.
 * A sharp rise above that recent level, when armed and past the refractory time, starts 10 ms of
 * listening. finishListening then turns what was gathered into one onset's brightness and loudness
 * in out.
 */
#include "dsp/OnsetDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float cutoffHz = 30.0f;
constexpr float fastSeconds = 0.008f;
constexpr float riseRatio = 3.0f, rearmRatio = 1.5f;
constexpr float refractorySeconds = 0.05f, listenSeconds = 0.01f;
constexpr float hugeInput = 64.0f;
constexpr float darkestHz = 50.0f, brightestHz = 12000.0f;

float smoothing (float seconds, double sampleRate)
{
    // This is a one-pole smoothing coefficient. At 48 kHz and 8 ms it is 1 - exp(-1 / 384), about
    // 0.0026.
    return 1.0f - std::exp (-1.0f / (seconds * (float) sampleRate));
}
}

void OnsetDetector::prepare (double sampleRate, int numChannels)
{
    // A non-positive rate falls back to 48 kHz, so the divisions below stay finite.
    rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    channels = juce::jlimit (0, maxChannels, numChannels);

    const double w = juce::MathConstants<double>::twoPi * cutoffHz / rate;
    const double q = 1.0 / juce::MathConstants<double>::sqrt2;
    // These are biquad high-pass terms with Q 1/sqrt2 (Butterworth), normalised by a0 so the
    // filter loop needs no division.
    const double alpha = std::sin (w) / (2.0 * q);
    const double cosW = std::cos (w);
    const double a0 = 1.0 + alpha;
    b0 = (float) ((1.0 + cosW) / 2.0 / a0);
    b1 = (float) (-(1.0 + cosW) / a0);
    b2 = b0;
    a1 = (float) (-2.0 * cosW / a0);
    a2 = (float) ((1.0 - alpha) / a0);

    fastCoefficient = smoothing (fastSeconds, rate);
    // At 48 kHz this is a hop of 48 samples, a refractory time of 2400 samples and a listen of 480
    // samples.
    hopSamples = std::max (1, (int) std::lround (rate / 1000.0));
    refractorySamples = (int) std::lround (refractorySeconds * rate);
    listenLength = std::max (1, (int) std::lround (listenSeconds * rate));
    reset();
}

void OnsetDetector::reset() noexcept
{
    highPass = {};
    previous = {};
    fast = 0.0f;
    history = {};
    historyPosition = 0;
    recent = 0.0f;
    hopLeft = hopSamples;
    armed = true;
    sinceOnset = refractorySamples;
    listenLeft = 0;
    energy = slopeEnergy = 0.0;
    peak = 0.0f;
}

void OnsetDetector::process (const juce::AudioBuffer<float>& buffer, int numChannels, float sensitivity, Onsets& out) noexcept
{
    const int used = std::min ({ numChannels, channels, buffer.getNumChannels() });
    const int n = buffer.getNumSamples();

    if (used <= 0)
        return;

    const float* data[maxChannels] {};
    for (int ch = 0; ch < used; ++ch)
        data[ch] = buffer.getReadPointer (ch);

    // sensitivity squared is floored at 1e-6, so a sensitivity of 0 acts as 0.001 instead of
    // dividing by zero.
    const float loudEnough = threshold * threshold / std::max (sensitivity * sensitivity, 1.0e-6f);

    for (int i = 0; i < n; ++i)
    {
        bool usable = true;
        for (int ch = 0; ch < used; ++ch)
            usable = usable && std::abs (data[ch][i]) <= hugeInput; // false for NaN and inf too

        if (! usable)
            continue;

        float e = 0.0f, d = 0.0f, a = 0.0f;

        for (int ch = 0; ch < used; ++ch)
        {
            auto& h = highPass[(size_t) ch];
            const float x = data[ch][i];
            const float y = b0 * x + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2;
            h.x2 = h.x1;
            h.x1 = x;
            h.y2 = h.y1;
            h.y1 = y;

            const float slope = y - previous[(size_t) ch];
            previous[(size_t) ch] = y;
            e = std::max (e, y * y);
            d = std::max (d, slope * slope);
            a = std::max (a, std::abs (y));
        }

        // For a sine of amplitude A, y^2 averages A^2 / 2, so 2 * fast below estimates A^2 against
        // loudEnough.
        fast += (e - fast) * fastCoefficient;
        // The counter saturates at refractorySamples, so it cannot overflow however long the input
        // runs.
        sinceOnset = std::min (sinceOnset + 1, refractorySamples);

        // The most energy there was over the last moments, kept once a millisecond.
        if (--hopLeft == 0)
        {
            hopLeft = hopSamples;
            history[(size_t) historyPosition] = fast;
            historyPosition = (historyPosition + 1) % historyLength;
            // The newest entries are the rise itself, not what came before it.
            recent = 0.0f;
            // After the write, historyPosition points at the oldest entry, so k walks from oldest
            // to newest and leaves out the newest risingLength entries.
            for (int k = 0; k < historyLength - risingLength; ++k)
                recent = std::max (recent, history[(size_t) ((historyPosition + k) % historyLength)]);
        }

        const float before = recent;

        if (listenLeft > 0)
        {
            energy += e;
            slopeEnergy += d;
            peak = std::max (peak, a);

            if (--listenLeft == 0)
                finishListening (sensitivity, out);
        }
        else if (armed && sinceOnset >= refractorySamples && fast > riseRatio * before && 2.0f * fast > loudEnough)
        {
            armed = false;
            sinceOnset = 0;
            listenLeft = listenLength;
            energy = slopeEnergy = 0.0;
            peak = 0.0f;
        }

        // Rearming waits for listening to end and for the envelope to fall below 1.5 times the
        // level before it.
        if (! armed && listenLeft == 0 && fast < rearmRatio * before)
            armed = true;
    }
}

void OnsetDetector::finishListening (float sensitivity, Onsets& out) noexcept
{
    // Once out is full, further onsets are dropped, although the detector still went through its
    // refractory time and listening.
    if (out.count >= maxOnsetsPerCall)
        return;

    // A sine of frequency f has a slope energy of 4 sin^2 (pi f / rate) times its own.
    const double ratio = energy > 0.0 ? std::clamp (slopeEnergy / (4.0 * energy), 0.0, 1.0) : 0.0;
    // At 48 kHz a 1000 Hz sine gives a ratio of 0.00428; asin(sqrt) is 0.0654, and times 48000 /
    // pi that is about 1000 Hz. A ratio clamped to 1 gives rate / 2.
    const double centroid = rate / juce::MathConstants<double>::pi * std::asin (std::sqrt (ratio));
    // The span from 50 Hz to 12 kHz is log2(240), about 7.9 octaves, so 1000 Hz maps to log2(20) /
    // 7.9, about 0.55.
    const double octaves = std::log2 (std::max (centroid, 1.0) / darkestHz) / std::log2 (brightestHz / darkestHz);

    const float level = peak * sensitivity;
    const float decibels = level > 0.0f ? 20.0f * std::log10 (level / threshold) : 0.0f;

    auto& onset = out.found[(size_t) out.count++];
    onset.brightness = (float) std::clamp (octaves, 0.0, 1.0);
    // A level equal to threshold maps to 0 and a level of 1 maps to 1; a zero peak gives 0.
    onset.loudness = std::clamp (decibels / (-20.0f * std::log10 (threshold)), 0.0f, 1.0f);
}
