/*
 * Holds a straight, per-sample model of the grain cloud. prepare sizes one ring per channel and
 * resets the write position, the spawn countdown, the voices and both glides. setParams turns the
 * settings into grain length, spawn interval, normalisation and mix. process writes each input
 * sample into the rings, may start a grain, sums every active voice's windowed read and blends dry
 * and wet. The rings, write position and voices carry over from block to block, so prepare must
 * come first.
 */
#pragma once

#include "dsp/Glide.h"
#include "dsp/GrainCloud.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

/** The grain cloud written as plainly as possible: one sample at a time, every voice
    visited in index order, the window's cosine taken for every voice and sample. The
    fast GrainCloud must match it bit for bit. Settings are mapped by GrainCloud's own
    documented rules (grainLengthFor, overlap, interval, norm). */
class ReferenceGrains
{
public:
    void prepare (double newSampleRate, int numChannels)
    {
        sampleRate = newSampleRate;
        /* Two seconds plus four samples, so 96004 at 48 kHz. That leaves room for the longest
           grain delay of 0.9 s. */
        bufferLength = (int) (2.0 * sampleRate) + 4;
        rings.assign ((size_t) std::max (0, numChannels), std::vector<float> ((size_t) bufferLength, 0.0f));
        writePos = 0;
        spawnCountdown = 0;
        for (auto& v : voices)
            v.active = false;
        mixGlide.restart();
        normGlide.restart();
    }

    void setParams (float sizeMs, float density, float newSpread, float mix)
    {
        /* Any non-finite setting leaves all earlier settings unchanged. */
        if (! (std::isfinite (sizeMs) && std::isfinite (density) && std::isfinite (newSpread) && std::isfinite (mix)))
            return;

        grainLength = GrainCloud::grainLengthFor (sizeMs, sampleRate, bufferLength);
        /* For example, density 0.5 gives overlap 2.5. A grain of 2048 samples then gives interval
           round(819.2) = 819 and norm 0.8. */
        const float overlap = 1.0f + 3.0f * juce::jlimit (0.0f, 1.0f, density);
        interval = std::max (1, (int) std::round ((float) grainLength / overlap));
        norm = 2.0f / overlap;
        wetMix = juce::jlimit (0.0f, 1.0f, mix);
        spread = juce::jlimit (0.0f, 1.0f, newSpread);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const int numChannels = std::min ({ buffer.getNumChannels(), (int) rings.size(), 2 });
        const int numSamples = buffer.getNumSamples();
        /* The bitwise | makes both glides begin. With || the norm glide would be skipped whenever
           the mix glide began. */
        const bool gliding = mixGlide.begin (wetMix, numSamples) | normGlide.begin (norm, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            for (int c = 0; c < numChannels; ++c)
            {
                const float x = buffer.getSample (c, i);
                /* Non-finite input is stored as zero, so no grain ever reads it. */
                rings[(size_t) c][(size_t) writePos] = std::isfinite (x) ? x : 0.0f;
            }

            /* Countdown 0 after prepare spawns on the first sample. Later spawns land exactly
               interval samples apart: with 512, at 0, 512 and 1024. With interval 1, a grain is
               tried on every sample. */
            if (spawnCountdown < 2)
            {
                spawnCountdown = interval;
                startGrain();
            }
            else
            {
                --spawnCountdown;
            }

            float wet[2] = { 0.0f, 0.0f };

            for (auto& v : voices)
            {
                if (! v.active)
                    continue;

                /* The Hann weight is zero at phase 0 and peaks at phase 0.5. */
                const float w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * v.phase);
                const int i0 = (int) v.pos;
                /* The sample after the last ring slot is slot 0. */
                const int i1 = i0 + 1 == bufferLength ? 0 : i0 + 1;
                const float f = v.pos - (float) i0;

                for (int c = 0; c < numChannels; ++c)
                {
                    const auto& b = rings[(size_t) c];
                    wet[c] += w * (b[(size_t) i0] + (b[(size_t) i1] - b[(size_t) i0]) * f);
                }

                v.pos += 1.0f;
                if (v.pos >= (float) bufferLength)
                    v.pos -= (float) bufferLength;

                v.phase += v.inc;
                /* The voice is freed once its phase reaches 1, after about grainLength samples. */
                if (v.phase >= 1.0f)
                    v.active = false;
            }

            for (int c = 0; c < numChannels; ++c)
            {
                const float x = buffer.getSample (c, i);
                /* While a glide runs, the per-sample ramped mix and norm are used; otherwise the
                   constants are. */
                buffer.setSample (c, i, gliding ? (1.0f - mixGlide.at (i)) * x + wet[c] * normGlide.at (i) * mixGlide.at (i)
                                                : (1.0f - wetMix) * x + wet[c] * norm * wetMix);
            }

            if (++writePos >= bufferLength)
                writePos = 0;
        }

        mixGlide.finish();
        normGlide.finish();
    }

private:
    void startGrain()
    {
        /* The first free voice in index order is taken. When all are busy no grain starts, though
           the countdown has already been reset. */
        auto free = std::find_if (voices.begin(), voices.end(), [] (const Voice& v) { return ! v.active; });

        if (free == voices.end())
            return;

        const float r = delayDist (rng);
        /* The delay spans from 10 ms upward, scaled by r and spread. At 48 kHz, spread 0.3 and r
           0.5 it is 480 + 0.15 × 42720 = 6888 samples. */
        const double delay = 0.01 * sampleRate + r * spread * (0.9 * sampleRate - 0.01 * sampleRate);

        /* The grain starts that far behind the write position, wrapped into the ring. */
        double start = writePos - delay;
        while (start < 0.0)
            start += bufferLength;

        free->active = true;
        free->pos = (float) start;
        /* Converting to float can round a start just below bufferLength up to it. */
        if (free->pos >= (float) bufferLength)
            free->pos -= (float) bufferLength;
        free->phase = 0.0f;
        free->inc = 1.0f / (float) grainLength;
    }

    struct Voice
    {
        bool active = false;
        float pos = 0.0f, phase = 0.0f, inc = 0.0f;
    };

    std::vector<std::vector<float>> rings;
    std::array<Voice, GrainCloud::numVoices> voices {};
    double sampleRate = 48000.0;
    int bufferLength = 0, writePos = 0, grainLength = 2048, interval = 512, spawnCountdown = 0;
    float spread = 0.3f, wetMix = 0.0f, norm = 1.0f;
    /* The fixed seed makes a new object draw the same delays every time. */
    std::mt19937 rng { 1234 };
    GrainCloud::UnitDistribution delayDist;
    Glide mixGlide, normGlide;
};
