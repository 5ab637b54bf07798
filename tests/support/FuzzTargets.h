#pragma once

#include "support/FuzzProcessor.h"
#include "support/HostSequence.h"
#include "support/ScanPathCheck.h"
#include "support/StateInvariants.h"
#include "support/StateTextCheck.h"

#include <string>
#include <string_view>

/** Every fuzz target: its name (the executable fuzz/FuzzTarget.cpp becomes for it), the
    folder of its inputs (fuzz/corpus/<folder>, crash reproducers in
    fuzz/regressions/<folder>) and its check, which returns an empty text or what went
    wrong. The fuzzer runs the check on each input; the normal tests replay every file of
    both folders through it (FuzzCorpus.*).

    A new target is a check and one row here, plus its name and folder in
    fuzz/targets.txt, which the fuzz build and scripts/fuzz.sh read (a test holds the two
    lists together). A check that needs a processor takes it from the FuzzProcessor with
    fresh(), once or more per input. */
namespace FuzzTargets
{
using Check = std::string (*) (FuzzProcessor&, const uint8_t* data, size_t size);

struct Target
{
    const char* name;
    const char* folder;
    Check check;
};

/** Any bytes through setStateInformation of a processor in a known state
    (StateInvariants). */
inline std::string stateReader (FuzzProcessor& processors, const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return {};

    juce::ScopedNoDenormals noDenormals;
    return StateInvariants::checkBlock (data, (int) size, processors);
}

/** The reader's text layer alone, much faster (StateTextCheck). */
inline std::string stateText (FuzzProcessor&, const uint8_t* data, size_t size)
{
    return StateTextCheck::check (data, size);
}

/** Any text as a scan path (ScanPathCheck). */
inline std::string scanPathText (FuzzProcessor&, const uint8_t* data, size_t size)
{
    return ScanPathCheck::check (ScanPathCheck::textFrom (data, size));
}

/** Any bytes as a sequence of host calls (HostSequence). */
inline std::string hostSequence (FuzzProcessor& processors, const uint8_t* data, size_t size)
{
    juce::ScopedNoDenormals noDenormals;
    return HostSequence::run (processors.fresh(), data, size);
}

inline constexpr Target all[] = {
    { "StateReaderFuzz", "state", stateReader },
    { "StateTextFuzz", "state-text", stateText },
    { "ScanPathTextFuzz", "scanpath", scanPathText },
    { "HostSequenceFuzz", "host", hostSequence },
};

inline const Target* find (std::string_view name)
{
    for (const auto& target : all)
        if (name == target.name)
            return &target;

    return nullptr;
}
}
