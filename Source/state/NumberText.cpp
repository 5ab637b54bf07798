/*
 * Reads numbers from saved-state text the same way whatever locale the host sets. read copies the
 * leading number as plain ASCII and hands it to strtod_l in the C locale. readTyped first checks
 * that a digit begins the number; where read would give 0, it gives no value.
 */
#include "state/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace NumberText
{
namespace
{
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// strtod in the classic locale, whatever the host has set for numbers.
double readClassic (const std::string& number)
{
    // Created on the first call and reused by every later one.
    static const locale_t classic = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    return strtod_l (number.c_str(), nullptr, classic);
}
}

std::optional<double> readTyped (const juce::String& text)
{
    auto t = text.getCharPointer();
    t.incrementToEndOfWhitespace();

    if (*t == '-' || *t == '+')
        ++t;

    if (*t == '.')
        ++t;

    if (! isDigit (*t))
        return std::nullopt;

    return read (text);
}

double read (const juce::String& text)
{
    auto t = text.getCharPointer();
    t.incrementToEndOfWhitespace();

    std::string number;

    if (*t == '-' || *t == '+')
        number += (char) t.getAndAdvance();

    // After the sign, a leading nan or inf in any letter case ends the read: "-Inf" gives minus
    // infinity.
    const auto word = juce::String (t).substring (0, 3).toLowerCase();

    if (word == "nan")
        return std::numeric_limits<double>::quiet_NaN();

    if (word == "inf")
        return number == "-" ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Only the longest prefix of the form digits[.digits][e[sign]digits] is handed on.
    bool anyDigit = false;

    while (isDigit (*t))
        number += (char) t.getAndAdvance(), anyDigit = true;

    if (*t == '.')
    {
        number += (char) t.getAndAdvance();

        while (isDigit (*t))
            number += (char) t.getAndAdvance(), anyDigit = true;
    }

    // With no digit before or after the point, as in "." or "-x", the result is 0.
    if (! anyDigit)
        return 0.0;

    // The exponent is kept only when a digit follows the e and its sign, so "2e+" reads as 2.
    if (*t == 'e' || *t == 'E')
    {
        auto exponent = t;
        std::string digits = "e";
        ++exponent;

        if (*exponent == '-' || *exponent == '+')
            digits += (char) exponent.getAndAdvance();

        if (isDigit (*exponent))
        {
            while (isDigit (*exponent))
                digits += (char) exponent.getAndAdvance();

            number += digits;
        }
    }

    return readClassic (number);
}
}
