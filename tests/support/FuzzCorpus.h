#pragma once

#include <juce_core/juce_core.h>

/** The fuzzers' seeds and crash reproducers under fuzz/, for the replay tests. */
namespace FuzzCorpus
{
inline juce::Array<juce::File> filesIn (const char* folder)
{
    auto files = juce::File (TENDRA_FUZZ_DIR).getChildFile (folder).findChildFiles (juce::File::findFiles, false);
    files.sort();
    return files;
}

inline juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
}
