// libFuzzer target for the reader's text layer alone, thousands of times faster than
// StateReaderFuzz: the binary unwrap, the XML gate with the framework's parser behind
// it, the conversion to a value tree, and the snapshot array decoder. Each input is
// tried both as a whole block and as the XML text of one.

#include "state/FloatArrayText.h"
#include "state/StateBlock.h"
#include "state/XmlCheck.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#define REQUIRE(condition) \
    if (! (condition)) { std::fprintf (stderr, "broken: %s\n", #condition); std::abort(); }

namespace
{
void readBlock (const void* data, int size)
{
    const auto xml = StateBlock::readXml (data, size);

    if (xml == nullptr)
        return;

    // What the gate lets through converts to a tree and back without loss.
    const auto tree = juce::ValueTree::fromXml (*xml);
    REQUIRE (tree.isValid());
    const auto again = tree.createXml();
    REQUIRE (again != nullptr && juce::ValueTree::fromXml (*again).isEquivalentTo (tree));

    for (const auto& child : tree)
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto values = FloatArrayText::decode (child.getProperty (child.getPropertyName (i)).toString());
            REQUIRE (values.size() <= (size_t) size / 3);
        }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;

    readBlock (data, (int) size);

    std::vector<char> block (8 + size + 1, 0);
    const auto length = (juce::uint32) size;
    for (int i = 0; i < 4; ++i)
    {
        block[(size_t) i] = (char) ((StateBlock::magic >> (8 * i)) & 0xFF);
        block[(size_t) i + 4] = (char) ((length >> (8 * i)) & 0xFF);
    }
    std::copy (data, data + size, block.begin() + 8);
    readBlock (block.data(), (int) block.size());

    return 0;
}
