/*
 * Tests StateBlock's reading of the framework's binary state wrapper: a 4-byte magic, a 4-byte
 * length, then XML text. readXml returns null when the header, the length or the text does not
 * hold up. findText reports where the text starts and how many bytes it runs. Parsed trees keep
 * only elements. bytes() builds blocks by hand, so each header field can take any value, including
 * ones the framework never writes.
 */
#include <gtest/gtest.h>

#include "state/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// A root with one attribute and one PARAM child, used both as framework input and as hand-built
// text.
const char* const document = R"(<?xml version="1.0" encoding="UTF-8"?><TendraState a="1"><PARAM id="x" value="2"/></TendraState>)";

// Both fields are written low byte first; a length of 300 (0x12C) gives bytes 4 to 7 as 0x2C,
// 0x01, 0, 0. Casting to uint32 keeps the bit pattern of negative lengths.
std::string bytes (juce::uint32 magic, juce::int32 length, const std::string& text)
{
    std::string block (8, '\0');
    for (int i = 0; i < 4; ++i)
    {
        block[(size_t) i] = (char) ((magic >> (8 * i)) & 0xFF);
        block[(size_t) i + 4] = (char) (((juce::uint32) length >> (8 * i)) & 0xFF);
    }
    return block + text;
}

// The length counts the text but not the zero byte that follows it.
std::string wellFormed() { return bytes (StateBlock::magic, (juce::int32) std::strlen (document), std::string (document) + '\0'); }

std::unique_ptr<juce::XmlElement> read (const std::string& block)
{
    return StateBlock::readXml (block.data(), (int) block.size());
}
}

TEST (StateBlock, ReadsWhatTheFrameworkWrites)
{
    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (document), written);

    const auto xml = StateBlock::readXml (written.getData(), (int) written.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->isEquivalentTo (juce::parseXML (document).get(), false));
    EXPECT_EQ (std::string (static_cast<const char*> (written.getData()), 4), "VC2!");
}

TEST (StateBlock, FollowsTheWrapperRules)
{
    const auto good = wellFormed();
    const auto n = (juce::int32) std::strlen (document);

    struct Case { const char* what; std::string block; bool readable; };
    // Together the cases show the length acts as a limit. It may run past the data, where the text
    // is cut at the end, or end on the zero byte. It must cover the whole text, though, and be
    // positive.
    const Case cases[] = {
        { "well-formed", good, true },
        { "length beyond the data is cut at its end", bytes (StateBlock::magic, 1 << 30, document), true },
        { "length one past the text: stops at the zero", bytes (StateBlock::magic, n + 1, std::string (document) + '\0'), true },
        { "bytes after the length are not read", bytes (StateBlock::magic, n, std::string (document) + "<junk"), true },
        { "length cutting the text", bytes (StateBlock::magic, n - 1, document), false },
        { "length 0", bytes (StateBlock::magic, 0, document), false },
        { "negative length", bytes (StateBlock::magic, -5, document), false },
        { "most negative length", bytes (StateBlock::magic, std::numeric_limits<juce::int32>::min(), document), false },
        { "wrong magic", bytes (0x21324357, n, document), false },
        { "cut to 8 bytes", good.substr (0, 8), false },
        { "cut to 3 bytes", good.substr (0, 3), false },
        { "empty", "", false },
        { "zero byte inside the text", bytes (StateBlock::magic, n, std::string (document).insert (10, 1, '\0')), false },
        { "not XML", bytes (StateBlock::magic, 9, "not xml\0"), false },
        { "broken reference at the end", bytes (StateBlock::magic, 6, "<a>&#x"), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.block) != nullptr, c.readable) << c.what;

    // Null data with a nonzero size is refused rather than read.
    EXPECT_EQ (StateBlock::readXml (nullptr, 100), nullptr);
}

TEST (StateBlock, FindsTheTextTheLengthNames)
{
    // The std::string is made from a C string, so it holds only "abc" and the block is 11 bytes. A
    // length of 100 runs past that, and the text stops after 3 bytes.
    const auto block = bytes (StateBlock::magic, 100, "abc\0def");
    const char* text = nullptr;
    size_t length = 0;

    ASSERT_TRUE (StateBlock::findText (block.data(), (int) block.size(), text, length));
    EXPECT_EQ (text, block.data() + 8);
    EXPECT_EQ (length, 3u);

    // With the size given as 10, only 2 bytes follow the 8-byte header, so the length is 2.
    ASSERT_TRUE (StateBlock::findText (block.data(), 10, text, length));
    EXPECT_EQ (length, 2u);
}

TEST (StateBlock, TextNodesAreDropped)
{
    // The text nodes x, y, z and " w " are dropped, leaving the elements b and c.
    const std::string text = "<a>x<b>y<c/>z</b> w </a>";
    const auto xml = read (bytes (StateBlock::magic, (juce::int32) text.size(), text));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_TRUE (xml->getChildElement (0)->hasTagName ("b"));
    ASSERT_EQ (xml->getChildElement (0)->getNumChildElements(), 1);
    EXPECT_TRUE (xml->getChildElement (0)->getChildElement (0)->hasTagName ("c"));
}

TEST (StateBlock, DeepDocumentsAreRefusedBeforeTheParserRecurses)
{
    // Deep enough to overflow the stack of the framework's recursive parser.
    std::string text;
    // 200000 nested opening tags, never closed. readXml must refuse them before parsing them.
    for (int i = 0; i < 200000; ++i)
        text += "<a>";

    EXPECT_EQ (read (bytes (StateBlock::magic, (juce::int32) text.size(), text)), nullptr);
}
