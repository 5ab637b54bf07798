/*
 * Turns float arrays into Base64 text and back through their raw 32-bit patterns, so every value
 * returns with the same bits, NaN and infinity included.
 */
#include "state/FloatArrayText.h"

#include <cstring>

namespace FloatArrayText
{
juce::String encode (const std::vector<float>& values)
{
    juce::MemoryBlock bytes (values.size() * sizeof (float));
    auto* out = static_cast<juce::uint32*> (bytes.getData());

    for (size_t i = 0; i < values.size(); ++i)
    {
        juce::uint32 bits = 0;
        std::memcpy (&bits, &values[i], sizeof (bits));
        // Storing each pattern little-endian makes the text the same on any host byte order;
        // decode reads it back with littleEndianInt.
        out[i] = juce::ByteOrder::swapIfBigEndian (bits);
    }

    return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
}

std::vector<float> decode (const juce::String& text)
{
    if (text.isEmpty())
        return {};

    juce::MemoryOutputStream bytes ((size_t) text.length() / 4 * 3 + 3);

    if (! juce::Base64::convertFromBase64 (bytes, text))
        return {};

    // Integer division drops any trailing bytes, so 7 decoded bytes give one float.
    const size_t count = bytes.getDataSize() / sizeof (float);
    std::vector<float> values (count);
    const auto* in = static_cast<const char*> (bytes.getData());

    for (size_t i = 0; i < count; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (in + i * sizeof (float));
        std::memcpy (&values[i], &bits, sizeof (bits));
    }

    return values;
}
}
