// The processor's scan paths: edited off the audio thread, handed over as tables.

#include "processor/PluginProcessor.h"

#include "modulation/ScanPathText.h"

void TendraAudioProcessor::rebuildScanLUT (int n)
{
    if (n >= 0 && n < ScanTables::numScans)
        scanTables.rebuild (n, scanPaths[(size_t) n]);
}

void TendraAudioProcessor::clearScanPath (int n)
{
    if (n < 0 || n >= ScanTables::numScans)
        return;

    scanPaths[(size_t) n].clear();
    rebuildScanLUT (n);
}

juce::String TendraAudioProcessor::scanPathToString (int n) const
{
    if (n < 0 || n >= ScanTables::numScans)
        return {};

    return ScanPathText::toString (scanPaths[(size_t) n]);
}

void TendraAudioProcessor::setScanPathFromString (int n, const juce::String& text)
{
    if (n < 0 || n >= ScanTables::numScans)
        return;

    scanPaths[(size_t) n] = ScanPathText::fromString (text);
    rebuildScanLUT (n);
}

void TendraAudioProcessor::copyFieldToDisplay() noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (fieldDisplayLock);

    if (! lock.isLocked())
        return;

    if (fieldDisplay.size() == field.v.size() && ! field.v.empty())
        std::copy (field.v.begin(), field.v.end(), fieldDisplay.begin());

    fieldDisplayWidth = ReactionDiffusion::width;
    fieldDisplayHeight = ReactionDiffusion::height;
}
