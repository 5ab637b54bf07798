/*
 * Keeps user presets as plain files in one folder. list scans the folder anew on each call, and
 * find searches that listing. save checks a name with checkName before writing the bytes to
 * fileFor's path. read loads a file and accepts it only when its XML carries the plugin's state
 * tag.
 */
#include "presets/UserPresets.h"

#include "state/ParameterLayout.h"
#include "state/StateBlock.h"
#include "state/UserFolders.h"

#include <algorithm>

namespace UserPresets
{
namespace
{
// read refuses larger files before loading them, which also keeps the (int) cast of the size in
// range.
constexpr juce::int64 largestPreset = 16 * 1024 * 1024; // a state with both snapshots is well under 1 MB
}

juce::File folder()
{
    return UserFolders::data().getChildFile ("Presets");
}

std::vector<Entry> list()
{
    std::vector<Entry> entries;

    for (const auto& file : folder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileSuffix))
        entries.push_back ({ file.getFileNameWithoutExtension(), file });

    // Names equal but for letter case, such as "Drift" and "drift", fall back to the
    // case-sensitive comparison. That keeps their order, and so find's choice between them, the
    // same on every listing.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
    {
        const int byLetters = a.name.compareIgnoreCase (b.name);
        return byLetters != 0 ? byLetters < 0 : a.name < b.name;
    });

    return entries;
}

std::optional<Entry> find (const juce::String& name)
{
    for (auto& entry : list())
        if (entry.name.equalsIgnoreCase (name.trim()))
            return entry;

    return std::nullopt;
}

juce::String checkName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return "A preset needs a name.";

    if (trimmed.length() > maxNameLength)
        return "A preset's name can be " + juce::String (maxNameLength) + " characters at most.";

    // A leading dot also rules out "." and ".." as names.
    if (trimmed.startsWithChar ('.'))
        return "A preset's name cannot begin with a dot.";

    for (auto c : trimmed)
    {
        if (c == '/' || c == '\\')
            return "A preset's name cannot hold / or \\.";

        if (c < 32 || c == 127)
            return "A preset's name cannot hold control characters.";
    }

    return {};
}

juce::File fileFor (const juce::String& name)
{
    // Trimming here, as checkName and find also do, means "Drift " and "Drift" name the same file.
    return folder().getChildFile (name.trim() + fileSuffix);
}

juce::String save (const juce::String& name, const juce::MemoryBlock& state)
{
    if (const auto problem = checkName (name); problem.isNotEmpty())
        return problem;

    return UserFolders::writeWhole (fileFor (name), state);
}

bool read (const juce::File& file, juce::MemoryBlock& state, juce::String& error)
{
    const auto named = "The preset file " + file.getFullPathName();

    if (! file.existsAsFile())
    {
        error = named + " is not there any more.";
        return false;
    }

    if (file.getSize() > largestPreset || ! file.loadFileAsData (state))
    {
        error = named + " cannot be read.";
        return false;
    }

    // state already holds the file's bytes at this point, so after a false return a caller must
    // not use it.
    const auto xml = StateBlock::readXml (state.getData(), (int) state.getSize());

    if (xml == nullptr || ! xml->hasTagName (TendraParams::stateType.toString()))
    {
        error = named + " is not a Tendra preset: it was left as it is, and the patch did not change.";
        return false;
    }

    return true;
}
}
