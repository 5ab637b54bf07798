#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

/** A host's transport as its play head reports it: playing or stopped, or nothing at all
    (a host that gives no position), at a position in samples and one tempo. */
struct TestTransport : juce::AudioPlayHead
{
    std::optional<bool> playing { false };
    juce::int64 position = 0;
    double bpm = 120.0;
    double sampleRate = 48000.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! playing.has_value())
            return {};

        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (*playing);
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double) position / sampleRate);
        info.setPpqPosition ((double) position / sampleRate * bpm / 60.0);
        return info;
    }
};
