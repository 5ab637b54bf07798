/*
 * Finds the user's settings and data folders from XDG variables, falling back to folders under
 * home. Writes files whole by writing a hidden temporary file beside the target, then renaming it
 * over the target.
 */
#include "state/UserFolders.h"

#include <cstdlib>

namespace UserFolders
{
namespace
{
// A variable that is unset or not an absolute path falls back below home; for example, with
// XDG_CONFIG_HOME unset the result is ~/.config/Tendra.
juce::File fromVariable (const char* name, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv (name); value != nullptr && juce::File::isAbsolutePath (value))
        return juce::File (value).getChildFile ("Tendra");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome).getChildFile ("Tendra");
}
}

juce::File settings() { return fromVariable ("XDG_CONFIG_HOME", ".config"); }
juce::File data() { return fromVariable ("XDG_DATA_HOME", ".local/share"); }

juce::String writeWhole (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto folder = file.getParentDirectory();

    // createDirectory also succeeds when the folder already exists, so repeated saves do not fail
    // here.
    if (! folder.createDirectory())
        return "cannot create the folder " + folder.getFullPathName();

    // For example, settings.xml is written first as .settings.xml.part in the same folder.
    const auto temporary = folder.getChildFile ("." + file.getFileName() + ".part");

    if (! temporary.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        // A partly written temporary is removed so no stray file is left behind.
        temporary.deleteFile();
        return "cannot write " + temporary.getFullPathName();
    }

    if (! temporary.replaceFileIn (file)) // a rename: the old file stays whole until the new one is
    {
        temporary.deleteFile();
        return "cannot replace " + file.getFullPathName();
    }

    return {};
}

juce::String writeWhole (const juce::File& file, const juce::String& text)
{
    juce::MemoryBlock bytes;
    // The text is stored as UTF-8 bytes with no terminating zero.
    bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return writeWhole (file, bytes);
}
}
