// Applying a factory preset and the parameter reset it shares with the randomizer.

#include "processor/PluginProcessor.h"

// Each write is a gesture of its own, as setParam's are, so hosts record it.
void TendraAudioProcessor::resetParametersToDefaults()
{
    for (auto* parameter : getParameters())
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
}

void TendraAudioProcessor::clearScanPaths()
{
    setScanPaths ({});
}

void TendraAudioProcessor::applyPreset (int index)
{
    if (index < 0)
        return;

    const auto& bank = TendraPresets::all();

    if (index < (int) bank.size())
        applyPreset (bank[(size_t) index]);
}

void TendraAudioProcessor::applyPreset (const TendraPresets::Preset& preset)
{
    const juce::ScopedLock wholePatch (stateLock);
    const QuietGestures quiet (*this);

    resetParametersToDefaults();
    clearScanPaths();

    for (const auto& [id, value] : preset.params)
        setParam (id, value);

    for (int n = 0; n < ScanTables::numScans; ++n)
        if (! preset.scans[(size_t) n].empty())
            setScanPath (n, preset.scans[(size_t) n]);
}
