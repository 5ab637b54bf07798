#pragma once

#include "processor/PluginProcessor.h"

#include <memory>

/** The one processor a fuzz target runs all its inputs on. Building a processor per
    input costs more than most inputs; fresh() instead brings this one back to exactly
    what a new instance is (TendraAudioProcessor::resetForFuzzing, private, reachable only
    from here) before each input. The processor is built on the first call, so targets
    that never ask for one never build one.

    The generator behind re-seeds and rolls starts from a fixed seed for every input (a
    new instance seeds it unpredictably), so an input that fails fails again when it is
    replayed. */
class FuzzProcessor
{
public:
    static constexpr unsigned generatorSeed = 0x7e4d2a;

    /** The processor as a new instance, with the generator seeded as above. */
    TendraAudioProcessor& fresh()
    {
        if (processor == nullptr)
            processor = std::make_unique<TendraAudioProcessor>();
        else
            processor->resetForFuzzing();

        seedGenerator (*processor);
        return *processor;
    }

    /** The processor as the last input left it. */
    TendraAudioProcessor& used() { return processor != nullptr ? *processor : fresh(); }

    /** A processor built just now, made as predictable as fresh() makes this one, so that
        the two can be compared. */
    static void seedGenerator (TendraAudioProcessor& newProcessor) { newProcessor.randomizer.seed (generatorSeed); }

private:
    std::unique_ptr<TendraAudioProcessor> processor;
};
