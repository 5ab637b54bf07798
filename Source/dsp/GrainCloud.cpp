#include "dsp/GrainCloud.h"

#include <algorithm>
#include <cmath>

float GrainCloud::UnitDistribution::operator() (std::mt19937& engine) const noexcept
{
    // Rounding to float may reach 1.0; keep the value inside [0, 1).
    const auto r = (float) ((double) engine() * 0x1p-32);
    return std::min (r, 0x1.fffffep-1f);
}

void GrainCloud::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    bufferLength = (int) (2.0 * sampleRate) + 4;
    buffers.assign ((size_t) std::max (0, numChannels), std::vector<float> ((size_t) bufferLength, 0.0f));
    writePos = 0;
    spawnCountdown = 0;

    for (auto& v : grainVoices)
        v.active = false;

    numSounding = 0;
    sharedWindow.assign ((size_t) (bufferLength / 2 + 2), 0.0f);
    sharedInc = 0.0f;
    sharedFilled = 0;
    mixGlide.restart();
    normGlide.restart();
    numFading = 0;
    fadingGain.prepare (newSampleRate);
    fadingGain.jump (false);
}

void GrainCloud::restart() noexcept
{
    // The ring turned so that the sample to be written next sits at index 0.
    for (auto& ring : buffers)
        if (writePos > 0 && writePos < (int) ring.size())
            std::rotate (ring.begin(), ring.begin() + writePos, ring.end());

    numFading = 0;

    for (int a = 0; a < numSounding; ++a)
    {
        auto grain = grainVoices[(size_t) sounding[(size_t) a]];
        grain.pos -= (float) writePos;
        if (grain.pos < 0.0f)
            grain.pos += (float) bufferLength;
        fadingVoices[(size_t) numFading++] = grain;
    }

    if (numFading > 0)
    {
        fadingGain.jump (true);
        fadingGain.set (false);
    }

    for (auto& v : grainVoices)
        v.active = false;

    numSounding = 0;
    writePos = 0;
    spawnCountdown = 0;
    rng.seed (generatorSeed);
    sharedInc = 0.0f;
    sharedPhase = 0.0f;
    sharedFilled = 0;
}

int GrainCloud::grainLengthFor (float sizeMs, double rate, int length) noexcept
{
    const double samples = std::round (sizeMs * rate * 0.001);

    if (samples < minGrainLength)
        return minGrainLength;

    return (int) std::min (samples, (double) (length / 2));
}

void GrainCloud::setParams (float sizeMs, float density, float newSpread, float mix) noexcept
{
    if (! (std::isfinite (sizeMs) && std::isfinite (density) && std::isfinite (newSpread) && std::isfinite (mix)))
        return;

    grainLength = grainLengthFor (sizeMs, sampleRate, bufferLength);
    overlap = 1.0f + 3.0f * juce::jlimit (0.0f, 1.0f, density);
    interval = std::max (1, (int) std::round ((float) grainLength / overlap));
    norm = 2.0f / overlap;
    wetMix = juce::jlimit (0.0f, 1.0f, mix);
    spread = juce::jlimit (0.0f, 1.0f, newSpread);
}

void GrainCloud::startGrain() noexcept
{
    auto free = std::find_if (grainVoices.begin(), grainVoices.end(), [] (const Grain& g) { return ! g.active; });

    if (free == grainVoices.end())
        return;

    const float r = delayDist (rng);
    const double delay = 0.01 * sampleRate + r * spread * (0.9 * sampleRate - 0.01 * sampleRate);

    double start = writePos - delay;
    while (start < 0.0)
        start += bufferLength;

    free->active = true;
    free->pos = (float) start;
    // A start just below the end can round up to it in float.
    if (free->pos >= (float) bufferLength)
        free->pos -= (float) bufferLength;
    free->phase = 0.0f;
    free->inc = 1.0f / (float) grainLength;
    free->age = 0;

    if (free->inc != sharedInc)
    {
        sharedInc = free->inc;
        sharedPhase = 0.0f;
        sharedFilled = 0;
    }

    const int index = (int) (free - grainVoices.begin());
    int at = numSounding++;
    for (; at > 0 && sounding[(size_t) at - 1] > index; --at)
        sounding[(size_t) at] = sounding[(size_t) at - 1];
    sounding[(size_t) at] = index;
}

void GrainCloud::renderVoices (const float* const* rings, int numChannels, float (*wet)[stretchLength], int from, int to) noexcept
{
    // Voice by voice in index order, so every sample's wet sum adds the same voices in
    // the same order as a sample-by-sample loop would. Each voice first steps its phase
    // and read position through the samples it sounds in, then takes the window's
    // values, then reads the rings: three loops whose samples no longer wait on each other.
    float phases[stretchLength], positions[stretchLength], window[stretchLength];

    for (int a = 0; a < numSounding;)
    {
        auto& v = grainVoices[(size_t) sounding[(size_t) a]];
        float pos = v.pos, phase = v.phase;
        const float inc = v.inc;
        int end = from;
        bool ended = false;

        while (end < to && ! ended)
        {
            phases[end] = phase;
            positions[end] = pos;
            ++end;

            pos += 1.0f;
            if (pos >= (float) bufferLength)
                pos -= (float) bufferLength;

            phase += inc;
            ended = phase >= 1.0f;
        }

        // A grain of the newest length reads the shared values (working out those no
        // grain has reached yet); an older one works out its own.
        const int firstAge = v.age;
        v.age += end - from;

        if (inc == sharedInc && v.age <= (int) sharedWindow.size())
        {
            for (; sharedFilled < v.age; ++sharedFilled)
            {
                sharedWindow[(size_t) sharedFilled] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * sharedPhase);
                sharedPhase += sharedInc;
            }

            std::copy (sharedWindow.begin() + firstAge, sharedWindow.begin() + v.age, window + from);
        }
        else
        {
            for (int j = from; j < end; ++j)
                window[j] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * phases[j]);
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const float* b = rings[c];
            float* sum = wet[c];

            for (int j = from; j < end; ++j)
            {
                const int i0 = (int) positions[j];
                const int i1 = i0 + 1 == bufferLength ? 0 : i0 + 1;
                const float f = positions[j] - (float) i0;
                sum[j] += window[j] * (b[i0] + (b[i1] - b[i0]) * f);
            }
        }

        v.pos = pos;
        v.phase = phase;

        if (ended)
        {
            v.active = false;
            --numSounding;
            for (int k = a; k < numSounding; ++k)
                sounding[(size_t) k] = sounding[(size_t) k + 1];
        }
        else
        {
            ++a;
        }
    }
}

// Voice by voice as renderVoices does, into a sum of their own that fades out sample by
// sample before it joins the wet sum; a rare 10 ms after a restart, so plainly.
void GrainCloud::addFadingVoices (const float* const* rings, int numChannels, float (*wet)[stretchLength], int n) noexcept
{
    float gains[stretchLength];
    int length = 0;

    while (length < n && ! fadingGain.isOff())
        gains[length++] = fadingGain.next();

    float faded[2][stretchLength];

    for (int c = 0; c < numChannels; ++c)
        std::fill (faded[c], faded[c] + length, 0.0f);

    for (int a = 0; a < numFading; ++a)
    {
        auto& v = fadingVoices[(size_t) a];

        for (int j = 0; j < length && v.active; ++j)
        {
            const float w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * v.phase);
            const int i0 = (int) v.pos;
            const int i1 = i0 + 1 == bufferLength ? 0 : i0 + 1;
            const float f = v.pos - (float) i0;

            for (int c = 0; c < numChannels; ++c)
                faded[c][j] += w * (rings[c][i0] + (rings[c][i1] - rings[c][i0]) * f);

            v.pos += 1.0f;
            if (v.pos >= (float) bufferLength)
                v.pos -= (float) bufferLength;

            v.phase += v.inc;
            v.active = v.phase < 1.0f;
        }
    }

    for (int c = 0; c < numChannels; ++c)
        for (int j = 0; j < length; ++j)
            wet[c][j] += faded[c][j] * gains[j];

    if (fadingGain.isOff())
        numFading = 0;
}

void GrainCloud::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (bufferLength <= 0)
        return;

    // The wet sum has two slots: mono and stereo are the supported layouts.
    const int numChannels = std::min ({ buffer.getNumChannels(), (int) buffers.size(), 2 });
    const int numSamples = buffer.getNumSamples();
    const bool gliding = mixGlide.begin (wetMix, numSamples) | normGlide.begin (norm, numSamples);
    float* io[2] = { numChannels > 0 ? buffer.getWritePointer (0) : nullptr,
                     numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    const float* rings[2] = { numChannels > 0 ? buffers[0].data() : nullptr,
                              numChannels > 1 ? buffers[1].data() : nullptr };
    float wet[2][stretchLength];

    // A stretch at a time: its input recorded first (grains read at least 10 ms behind
    // the sample being written, so never a sample the stretch records later), then the
    // voices between one grain start and the next, then the mix.
    for (int start = 0; start < numSamples; start += stretchLength)
    {
        const int n = std::min (stretchLength, numSamples - start);
        const int firstWrite = writePos;

        // A NaN or infinity is recorded as silence, so no grain can ever replay it.
        for (int c = 0; c < numChannels; ++c)
        {
            float* ring = buffers[(size_t) c].data();
            int w = firstWrite;

            for (int j = 0; j < n; ++j)
            {
                const float x = io[c][start + j];
                ring[w] = std::isfinite (x) ? x : 0.0f;
                if (++w >= bufferLength)
                    w = 0;
            }

            std::fill (wet[c], wet[c] + n, 0.0f);
        }

        int from = 0;

        for (int j = 0; j < n; ++j)
        {
            if (spawnCountdown < 2)
            {
                renderVoices (rings, numChannels, wet, from, j);
                from = j;
                spawnCountdown = interval;
                writePos = firstWrite + j >= bufferLength ? firstWrite + j - bufferLength : firstWrite + j;
                startGrain();
            }
            else
            {
                --spawnCountdown;
            }
        }

        renderVoices (rings, numChannels, wet, from, n);

        if (numFading > 0)
            addFadingVoices (rings, numChannels, wet, n);

        for (int j = 0; j < n; ++j)
        {
            const int i = start + j;

            if (gliding)
            {
                const float mix = mixGlide.at (i), gain = normGlide.at (i);

                for (int c = 0; c < numChannels; ++c)
                    io[c][i] = (1.0f - mix) * io[c][i] + wet[c][j] * gain * mix;
            }
            else
            {
                for (int c = 0; c < numChannels; ++c)
                    io[c][i] = (1.0f - wetMix) * io[c][i] + wet[c][j] * norm * wetMix;
            }
        }

        writePos = firstWrite + n >= bufferLength ? firstWrite + n - bufferLength : firstWrite + n;
    }

    mixGlide.finish();
    normGlide.finish();
}
