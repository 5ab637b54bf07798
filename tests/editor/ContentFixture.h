#pragma once

#include <gtest/gtest.h>

#include "editor/TendraContent.h"
#include "processor/PluginProcessor.h"
#include "support/EditorDriver.h"

/** A processor and a content laid out on its 920 x 600 canvas, as the editor holds it. */
struct ContentFixture : ::testing::Test
{
    void SetUp() override
    {
        content = std::make_unique<TendraContent> (processor);
        content->setBounds (0, 0, 920, 600);
    }

    template <typename T = juce::Component>
    T& get (const juce::String& id)
    {
        return EditorDriver::child<T> (*content, id);
    }

    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    TendraAudioProcessor processor;
    std::unique_ptr<TendraContent> content;
};
