#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The binary wrapper of a saved state, as the framework's copyXmlToBinary writes it:
    the magic "VC2!", a little-endian 32-bit length n of the XML text (block size
    minus 9), the text in single-line form, one zero byte. */
namespace StateBlock
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian integer

    /** The XML text a block carries, or nothing: blocks of 8 bytes or less, a wrong
        magic, or a length field of 0 or less carry none. A length beyond the data is
        cut at the data's end, and the text ends at its first zero byte. */
    bool findText (const void* data, int sizeInBytes, const char*& text, size_t& length) noexcept;

    /** The document of a block: its root element with all text nodes removed (value
        trees cannot hold them), or nullptr when the block carries no text or the text
        does not pass XmlCheck or does not parse. */
    std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);
}
