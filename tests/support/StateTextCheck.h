#pragma once

#include "state/FloatArrayText.h"
#include "state/StateBlock.h"
#include "state/XmlCheck.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

/** The state reader's text layer alone, without a processor: the binary unwrap, the XML
    gate with the framework's parser behind it, the conversion to a value tree and the
    snapshot array decoder. What the gate lets through converts to a tree and back without
    loss, and no array decodes longer than its text allows. Each input is tried both as a
    whole block and as the XML text of one. Shared by the fuzzer and its corpus replay;
    returns an empty text or what went wrong. */
namespace StateTextCheck
{
inline std::string readBlock (const void* data, int size)
{
    const auto xml = StateBlock::readXml (data, size);

    if (xml == nullptr)
        return {};

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return "the gate let through XML that converts to no tree";

    const auto again = tree.createXml();
    if (again == nullptr || ! juce::ValueTree::fromXml (*again).isEquivalentTo (tree))
        return "the tree does not convert to XML and back";

    for (const auto& child : tree)
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto values = FloatArrayText::decode (child.getProperty (child.getPropertyName (i)).toString());
            if (values.size() > (size_t) size / 3)
                return "an array decoded longer than its text";
        }

    return {};
}

inline std::string check (const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return {};

    if (auto problem = readBlock (data, (int) size); ! problem.empty())
        return "as a block: " + problem;

    std::vector<char> block (8 + size + 1, 0);
    const auto length = (juce::uint32) size;
    for (int i = 0; i < 4; ++i)
    {
        block[(size_t) i] = (char) ((StateBlock::magic >> (8 * i)) & 0xFF);
        block[(size_t) i + 4] = (char) ((length >> (8 * i)) & 0xFF);
    }
    std::copy (data, data + size, block.begin() + 8);

    if (auto problem = readBlock (block.data(), (int) block.size()); ! problem.empty())
        return "as XML text: " + problem;

    return {};
}
}
