// The processor's scan paths in their text form, and copies for saving.

#include "processor/PluginProcessor.h"

#include "modulation/ScanPathText.h"

TendraAudioProcessor::ScanPathSet TendraAudioProcessor::getScanPaths() const
{
    ScanPathSet copy;
    scanPathStore.copyTo (copy);
    return copy;
}

juce::String TendraAudioProcessor::scanPathToString (int n) const
{
    return ScanPathText::toString (getScanPath (n));
}

void TendraAudioProcessor::setScanPathFromString (int n, const juce::String& text)
{
    if (n >= 0 && n < ScanPathStore::numScans)
        setScanPath (n, ScanPathText::fromString (text));
}
