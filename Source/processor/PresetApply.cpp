// Applying a factory preset and the parameter reset it shares with the randomizer.

#include "processor/PluginProcessor.h"

void TendraAudioProcessor::resetParametersToDefaults()
{
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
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
    resetParametersToDefaults();
    clearScanPaths();

    for (const auto& [id, value] : preset.params)
        setParam (id, value);

    for (int n = 0; n < ScanTables::numScans; ++n)
        if (! preset.scans[(size_t) n].empty())
            setScanPath (n, preset.scans[(size_t) n]);
}
