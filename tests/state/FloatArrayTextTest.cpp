/*
 * Checks that FloatArrayText writes a float vector as standard Base64 of its little-endian bytes
 * and reads it back. A round trip must keep every bit, and decoding yields whole floats or an
 * empty vector.
 */
#include <gtest/gtest.h>

#include "state/FloatArrayText.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Compares bytes, not values: NaN never equals itself and 0.0f equals -0.0f, so operator== would
// hide a lost bit.
bool bitEqual (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
}

TEST (FloatArrayText, BytesAreLittleEndianInStandardBase64)
{
    EXPECT_EQ (FloatArrayText::encode ({ 1.0f }), "AACAPw==");          // 00 00 80 3F
    EXPECT_EQ (FloatArrayText::encode ({ 1.0f, -2.0f }), "AACAPwAAAMA="); // + 00 00 00 C0
    EXPECT_EQ (FloatArrayText::encode ({}), "");

    // 12288 floats are 49152 bytes, a multiple of 3, so Base64 needs 49152 / 3 * 4 = 65536
    // characters and no padding.
    const std::vector<float> grid (12288, 0.5f);
    EXPECT_EQ (FloatArrayText::encode (grid).length(), 65536);
}

TEST (FloatArrayText, RoundTripKeepsEveryBit)
{
    const std::vector<float> values { 0.0f, -0.0f, 1.0f, 0.123456789f, std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::infinity(), std::nanf ("7"), -std::numeric_limits<float>::max() };
    EXPECT_TRUE (bitEqual (FloatArrayText::decode (FloatArrayText::encode (values)), values));
}

TEST (FloatArrayText, DecodingTakesWholeFloatsOrNothing)
{
    struct Case { const char* text; size_t floats; };
    const Case cases[] = {
        { "", 0 },
        { "AACAPw==", 1 },
        { "AACAPwAA", 1 },      // 6 bytes: the last 2 are dropped
        { "AACAPwAAAMA=", 2 },  // 8 bytes
        { "AAA=", 0 },          // 2 bytes
        { "AAC", 0 },           // not a multiple of 4 characters
        { "AACA Pw==", 0 },     // a space is no Base64
        { "AACAPw==\n", 0 },
        { "!!!!AAAA", 0 },
    };

    for (const auto& c : cases)
    {
        const auto values = FloatArrayText::decode (c.text);
        EXPECT_EQ (values.size(), c.floats) << c.text;

        // Every decodable case starts with the bytes of 1.0f, so the first float is compared.
        if (c.floats > 0)
        {
            EXPECT_EQ (values[0], 1.0f) << c.text;
        }
    }
}
