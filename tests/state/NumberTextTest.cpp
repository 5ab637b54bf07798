/*
 * Tests NumberText::read, which must give juce::String::getDoubleValue's result on ordinary text,
 * turn exponents too long for a double into infinity or zero, and read inf and nan words. It also
 * tests readTyped, which gives a number or std::nullopt for text a user typed.
 */
#include <gtest/gtest.h>

#include "state/NumberText.h"

#include <cmath>
#include <limits>

// Numbers from states and presets read as the framework reads them, also where the
// framework's reader would overflow on a long exponent.
TEST (NumberText, ReadsLikeTheFrameworkOnOrdinaryText)
{
    // Each text is compared with getDoubleValue's own result rather than a written number, so
    // partial text such as "1e+", "0x10" or "0.1000,0.2" must read however the framework reads it.
    const char* texts[] = { "0.5", "-0.25", "1500", "1500.0", "  +12.5abc", "abc", "", ".5", "5.", "-", "1e3", "1E-3",
                            "1e", "1e+", "2.5e-2x", "0x10", "0.1000,0.2", "-0.0000", "3.4028234663852886e38",
                            "0.34999999403953552", "123456789012345678901234567890" };

    for (const auto* text : texts)
        EXPECT_EQ (NumberText::read (text), juce::String (text).getDoubleValue()) << '"' << text << '"';
}

TEST (NumberText, LongExponentsAndSpecialWords)
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double expected;
    };

    // Exponents with more than twenty digits saturate: a huge positive exponent gives ±infinity, a
    // huge negative one gives 0.
    const Case cases[] = { { "1e99999999999999999999", inf },
                           { "-3e3866666666666666663", -inf },
                           { "1e-99999999999999999999", 0.0 },
                           { "5e400", inf },
                           { "inf", inf },
                           { "-INF", -inf },
                           { "+infinity", inf } };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::read (c.text), c.expected) << '"' << c.text << '"';

    // NaN never compares equal, so isnan is checked instead of EXPECT_EQ.
    EXPECT_TRUE (std::isnan (NumberText::read ("nan")));
    EXPECT_TRUE (std::isnan (NumberText::read (" -NaN")));
}

// What a user types into a number box: a number, however long, or nothing at all.
TEST (NumberText, TypedTextIsANumberOrNothing)
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        std::optional<double> expected;
    };

    // Unlike read, readTyped gives nullopt for text with no digits and for "nan" and "inf". It
    // still accepts trailing words, as in "9 please", and saturates huge exponents.
    const Case cases[] = { { "7", 7.0 }, { " 12 ", 12.0 }, { "-3", -3.0 }, { "+4.5", 4.5 }, { ".5", 0.5 },
                           { "9 please", 9.0 }, { "1e99999999999999999999", inf }, { "-5e400", -inf },
                           { "", std::nullopt }, { "   ", std::nullopt }, { "abc", std::nullopt }, { "-", std::nullopt },
                           { ".", std::nullopt }, { "nan", std::nullopt }, { "inf", std::nullopt }, { "e5", std::nullopt } };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::readTyped (c.text), c.expected) << '"' << c.text << '"';
}
