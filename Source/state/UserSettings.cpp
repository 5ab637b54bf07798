/*
 * Loads and saves the per-user settings file. read refuses files that are too large or whose root
 * is foreign. load takes the limited window scale and the default MIDI mappings from the file.
 * Each save rereads the file, changes only its own element, and rewrites the whole document
 * through UserFolders::writeWhole. A save never writes over a file that read could not use, so a
 * damaged file is kept for the user.
 */
#include "state/UserSettings.h"

#include "state/MidiMapText.h"
#include "state/NumberText.h"

#include <cmath>

namespace UserSettings
{
namespace
{
const juce::Identifier rootTag { "TendraSettings" };
const juce::Identifier windowTag { "window" };
const juce::Identifier scaleAttribute { "scale" };
constexpr juce::int64 largestFile = 64 * 1024; // a settings file is a few lines

// The file's document, or nothing with the reason; a missing file is no problem.
std::unique_ptr<juce::XmlElement> read (juce::String& problem)
{
    const auto f = file();

    // A missing file gives nullptr with problem left empty, which callers treat as the defaults.
    if (! f.existsAsFile())
        return {};

    const auto named = [&f] (const juce::String& why) { return f.getFullPathName() + " " + why; };

    // The size is checked before loading, so an oversized file is never read into memory.
    if (f.getSize() > largestFile)
    {
        problem = named ("is too large to be Tendra's settings");
        return {};
    }

    auto xml = juce::XmlDocument::parse (f.loadFileAsString());

    if (xml == nullptr || ! xml->hasTagName (rootTag.toString()))
    {
        problem = named ("cannot be read as Tendra's settings");
        return {};
    }

    return xml;
}
}

juce::File file()
{
    return UserFolders::settings().getChildFile ("settings.xml");
}

Settings load()
{
    Settings settings;
    const auto xml = read (settings.problem);

    if (xml == nullptr)
        return settings;

    if (const auto* window = xml->getChildByName (windowTag); window != nullptr && window->hasAttribute (scaleAttribute))
    {
        // Only a finite result is used; otherwise the default 1.0 stays. A finite value is
        // limited, so 3.5 becomes 2.0 and 0.5 becomes 0.75.
        const double scale = NumberText::read (window->getStringAttribute (scaleAttribute));

        if (std::isfinite (scale))
            settings.windowScale = juce::jlimit (smallestScale, largestScale, scale);
    }

    // The default mappings are replaced only when the element exists.
    if (const auto* mappings = xml->getChildByName (MidiMapText::elementType))
        settings.midiMappings = MidiMapText::fromTree (juce::ValueTree::fromXml (*mappings));

    return settings;
}

juce::String saveWindowScale (double scale)
{
    juce::String problem;
    auto xml = read (problem);

    // read returns nullptr both for a missing file and for an unusable one. Only the problem text
    // tells them apart, and only a missing file gets a new root.
    if (problem.isNotEmpty())
        return problem + ": it was left as it is, so the window size is not remembered";

    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (rootTag);

    auto* window = xml->getChildByName (windowTag);

    if (window == nullptr)
        window = xml->createNewChildElement (windowTag);

    // The scale is limited again on save, so any caller's value is stored within 0.75..2.
    window->setAttribute (scaleAttribute, juce::jlimit (smallestScale, largestScale, scale));
    return UserFolders::writeWhole (file(), xml->toString());
}

juce::String saveMidiMappings (const MidiMap& mappings)
{
    juce::String problem;
    auto xml = read (problem);

    if (problem.isNotEmpty())
        return problem + ": it was left as it is, so the mappings are not kept";

    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (rootTag);

    // Removing the old element first keeps a single mappings element after repeated saves; only
    // the first one found is removed.
    if (auto* old = xml->getChildByName (MidiMapText::elementType))
        xml->removeChildElement (old, true);

    // addChildElement takes ownership of the raw pointer, hence the release.
    xml->addChildElement (MidiMapText::toTree (mappings).createXml().release());
    return UserFolders::writeWhole (file(), xml->toString());
}
}
