/*
 * Renders the way a host bounces: lays out the buses, prepares the processor, then feeds input and
 * tail silence block by block with the notes due in each block. Its own play head gives each
 * block's first sample and one tempo. After each block the level is summed and the callbacks
 * receive the audio, the processor's MIDI and the progress. The processor is released and its play
 * head cleared on every exit after preparing, failed or not.
 */
#include "OfflineRender.h"

#include "state/ParameterIds.h"

namespace OfflineRender
{
namespace
{
// One tempo, 4/4, at the block's first sample; playing unless told otherwise.
class RenderPlayHead : public juce::AudioPlayHead
{
public:
    RenderPlayHead (double rate, double tempo) : sampleRate (rate), bpm (tempo) {}

    // Seconds and quarters follow from sample: at 48 kHz and 120 bpm, sample 96000 is 2 s and ppq
    // 4.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = (double) sample / sampleRate;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature {});
        info.setTimeInSamples (sample);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (seconds * bpm / 60.0);
        info.setIsPlaying (playing);
        return info;
    }

    // Set by run before each block; the play head lives on run's stack, so run clears it from the
    // processor before returning.
    juce::int64 sample = 0;
    bool playing = true;

private:
    double sampleRate, bpm;
};
}

bool run (TendraAudioProcessor& processor, juce::AudioFormatReader& input, const Settings& settings,
          const std::vector<NoteSchedule::Event>& notes, const Callbacks& callbacks, Level& level, juce::String& error)
{
    const auto set = settings.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! processor.setBusesLayout (layout))
    {
        error = "Tendra cannot run with " + juce::String (settings.numChannels) + " channels";
        return false;
    }

    RenderPlayHead playHead (settings.sampleRate, settings.bpm);
    processor.setPlayHead (&playHead);
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);

    juce::AudioBuffer<float> buffer (settings.numChannels, settings.blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // With "Restart on Play" the render starts as a host starts playback: the patch has
    // settled in while the transport stood still (a loaded state's snapshots are in
    // place), and the first block played starts everything again. That block of silence
    // is not written.
    if (processor.apvts.getRawParameterValue (ParamId::restartOnPlay)->load() > 0.5f)
    {
        playHead.playing = false;
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        playHead.playing = true;
    }

    const juce::int64 total = settings.inputLength + settings.tailLength;
    auto nextNote = notes.begin();
    bool ok = true;

    for (juce::int64 start = 0; start < total && ok; start += settings.blockSize)
    {
        // The last block is short: 1000 samples in blocks of 512 give 512, then 488.
        const int length = (int) std::min<juce::int64> (settings.blockSize, total - start);
        // avoidReallocating keeps the storage, so shrinking for the last block does not allocate.
        buffer.setSize (settings.numChannels, length, false, false, true);
        buffer.clear();

        if (start < settings.inputLength)
        {
            // A block straddling the input's end reads only the input part; the rest stays cleared
            // as tail silence.
            const int fromInput = (int) std::min<juce::int64> (length, settings.inputLength - start);

            if (! input.read (&buffer, 0, fromInput, start, true, true))
            {
                error = "reading the input failed at sample " + juce::String (start);
                ok = false;
                break;
            }
        }

        midi.clear();

        // Notes are taken in order through nextNote across blocks, so they must be sorted by
        // sample.
        for (; nextNote != notes.end() && nextNote->sample < start + length; ++nextNote)
            midi.addEvent (nextNote->message, (int) juce::jmax<juce::int64> (0, nextNote->sample - start));

        playHead.sample = start;
        processor.processBlock (buffer, midi);

        // midi now holds what the processor left in it, reported at positions counted from the
        // render's start.
        for (const auto event : midi)
            if (callbacks.controlChange)
                callbacks.controlChange (start + event.samplePosition, event.getMessage());

        for (int ch = 0; ch < settings.numChannels; ++ch)
        {
            const float* samples = buffer.getReadPointer (ch);

            for (int i = 0; i < length; ++i)
            {
                level.peak = std::max (level.peak, std::abs (samples[i]));
                level.sumOfSquares += (double) samples[i] * (double) samples[i];
            }
        }

        level.count += (juce::int64) length * settings.numChannels;

        // A refused block stops the render after this block's progress report.
        if (callbacks.writeBlock && ! callbacks.writeBlock (buffer))
        {
            error = "writing the output failed";
            ok = false;
        }

        if (callbacks.progress)
            callbacks.progress (start + length, total);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return ok;
}
}
