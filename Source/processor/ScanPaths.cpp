// The processor's scan paths: edited off the audio thread, handed over as tables.
// scanPathsLock makes a replacement and its table rebuild one step for every other
// writer and reader (the message thread and a host's state thread); the audio thread
// never takes it.

#include "processor/PluginProcessor.h"

#include "modulation/ScanPathText.h"

namespace
{
bool isScan (int n) { return n >= 0 && n < ScanTables::numScans; }
}

void TendraAudioProcessor::setScanPath (int n, std::vector<ScanPoint> points)
{
    if (! isScan (n))
        return;

    const std::lock_guard<std::mutex> lock (scanPathsLock);
    scanPaths[(size_t) n] = std::move (points);
    scanTables.rebuild (n, scanPaths[(size_t) n]);
}

void TendraAudioProcessor::setScanPaths (ScanPathSet paths)
{
    const std::lock_guard<std::mutex> lock (scanPathsLock);

    for (int n = 0; n < ScanTables::numScans; ++n)
    {
        scanPaths[(size_t) n] = std::move (paths[(size_t) n]);
        scanTables.rebuild (n, scanPaths[(size_t) n]);
    }
}

void TendraAudioProcessor::clearScanPath (int n)
{
    setScanPath (n, {});
}

std::vector<ScanPoint> TendraAudioProcessor::getScanPath (int n) const
{
    if (! isScan (n))
        return {};

    const std::lock_guard<std::mutex> lock (scanPathsLock);
    return scanPaths[(size_t) n];
}

TendraAudioProcessor::ScanPathSet TendraAudioProcessor::getScanPaths() const
{
    ScanPathSet copy;
    copyScanPaths (copy);
    return copy;
}

void TendraAudioProcessor::copyScanPaths (ScanPathSet& destination) const
{
    const std::lock_guard<std::mutex> lock (scanPathsLock);

    for (size_t n = 0; n < scanPaths.size(); ++n)
        destination[n].assign (scanPaths[n].begin(), scanPaths[n].end());
}

void TendraAudioProcessor::rebuildScanLUT (int n)
{
    if (! isScan (n))
        return;

    const std::lock_guard<std::mutex> lock (scanPathsLock);
    scanTables.rebuild (n, scanPaths[(size_t) n]);
}

juce::String TendraAudioProcessor::scanPathToString (int n) const
{
    return ScanPathText::toString (getScanPath (n));
}

void TendraAudioProcessor::setScanPathFromString (int n, const juce::String& text)
{
    if (isScan (n))
        setScanPath (n, ScanPathText::fromString (text));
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
