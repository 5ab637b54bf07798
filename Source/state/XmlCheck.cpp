#include "state/XmlCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
bool isXmlChar (std::uint32_t c) noexcept
{
    return c == 0x9 || c == 0xA || c == 0xD
        || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every byte of a multi-byte character counts as a name character: the markup is
// ASCII, and the framework refuses names it does not know as letters.
bool isNameStart (char c) noexcept
{
    const auto b = (unsigned char) c;
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':' || b >= 0x80;
}

bool isNameChar (char c) noexcept
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class Checker
{
public:
    Checker (const char* text, std::size_t length) : pos (text), end (text + length) {}

    bool document()
    {
        if (! misc())
            return false;

        // The root element; whatever follows it is never read.
        return pos < end && *pos == '<' && element();
    }

private:
    bool startsWith (const char* literal) const noexcept
    {
        const auto n = std::strlen (literal);
        return (std::size_t) (end - pos) >= n && std::memcmp (pos, literal, n) == 0;
    }

    // Moves past the next occurrence of literal; false if there is none.
    bool skipPast (const char* literal) noexcept
    {
        const auto n = std::strlen (literal);

        for (; (std::size_t) (end - pos) >= n; ++pos)
            if (std::memcmp (pos, literal, n) == 0)
            {
                pos += n;
                return true;
            }

        return false;
    }

    void skipSpace() noexcept
    {
        while (pos < end && isSpace (*pos))
            ++pos;
    }

    // White space, comments and processing instructions, as allowed around the root.
    bool misc() noexcept
    {
        for (;;)
        {
            skipSpace();

            if (startsWith ("<!--"))
            {
                pos += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                pos += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else if (startsWith ("<!"))
            {
                return false; // DOCTYPE and other declarations
            }
            else
            {
                return true;
            }
        }
    }

    bool name (const char*& start, std::size_t& length) noexcept
    {
        if (pos >= end || ! isNameStart (*pos))
            return false;

        start = pos;
        while (pos < end && isNameChar (*pos))
            ++pos;

        length = (std::size_t) (pos - start);
        return true;
    }

    bool number (int base, int maxDigits, std::uint32_t& value) noexcept
    {
        int digits = 0;
        value = 0;

        for (; pos < end && *pos != ';'; ++pos)
        {
            const char c = *pos;
            int digit = -1;

            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;

            if (digit < 0 || ++digits > maxDigits)
                return false;

            value = value * (std::uint32_t) base + (std::uint32_t) digit;
        }

        return digits > 0 && pos < end;
    }

    // At '&': one of the five predefined entities or a character reference.
    bool reference() noexcept
    {
        ++pos;

        for (const char* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (startsWith (entity))
            {
                pos += std::strlen (entity);
                return true;
            }

        if (pos >= end || *pos != '#')
            return false;

        ++pos;
        std::uint32_t code = 0;
        const bool hex = pos < end && *pos == 'x';

        if (hex)
            ++pos;

        if (! (hex ? number (16, 6, code) : number (10, 7, code)) || ! isXmlChar (code))
            return false;

        ++pos; // the ';'
        return true;
    }

    bool attributeValue() noexcept
    {
        if (pos >= end || (*pos != '"' && *pos != '\''))
            return false;

        const char quote = *pos++;

        while (pos < end && *pos != quote)
        {
            if (*pos == '<')
                return false;

            if (*pos == '&')
            {
                if (! reference())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        if (pos >= end)
            return false;

        ++pos;
        return true;
    }

    // Value trees keep every attribute, even a repeated one, but write only one of
    // them back: a repeated name would change its value across a save.
    bool namesAreUnique()
    {
        std::sort (attributeNames.begin(), attributeNames.end());
        return std::adjacent_find (attributeNames.begin(), attributeNames.end()) == attributeNames.end();
    }

    // From '<' of a start tag to the end of its element. Iterative: the nesting is
    // what is being checked, so it must not cost stack.
    bool element()
    {
        std::array<const char*, XmlCheck::maxDepth> openNames {};
        std::array<std::size_t, XmlCheck::maxDepth> openLengths {};
        int depth = 0;

        for (;;)
        {
            // pos is at '<' of a start tag.
            ++pos;
            const char* tag = nullptr;
            std::size_t tagLength = 0;

            if (depth >= XmlCheck::maxDepth || ! name (tag, tagLength))
                return false;

            bool selfClosing = false;
            attributeNames.clear();

            for (;;)
            {
                const bool spaced = pos < end && isSpace (*pos);
                skipSpace();

                if (startsWith ("/>"))
                {
                    pos += 2;
                    selfClosing = true;
                    break;
                }

                if (startsWith (">"))
                {
                    ++pos;
                    break;
                }

                const char* attribute = nullptr;
                std::size_t attributeLength = 0;

                if (! spaced || ! name (attribute, attributeLength))
                    return false;

                // A value tree reads "base64:x" as a binary property and allocates the
                // byte count its value claims, gigabytes for a few characters.
                if (std::string_view (attribute, attributeLength).substr (0, 7) == "base64:")
                    return false;

                skipSpace();

                if (pos >= end || *pos != '=')
                    return false;

                ++pos;
                skipSpace();

                if (! attributeValue())
                    return false;

                attributeNames.emplace_back (attribute, attributeLength);
            }

            if (! namesAreUnique())
                return false;

            if (! selfClosing)
            {
                openNames[(std::size_t) depth] = tag;
                openLengths[(std::size_t) depth] = tagLength;
                ++depth;
            }

            // Content until the next start tag (continue the outer loop) or until the
            // root closes.
            for (;;)
            {
                if (depth == 0)
                    return true;

                if (pos >= end)
                    return false;

                if (*pos == '&')
                {
                    if (! reference())
                        return false;
                }
                else if (*pos != '<')
                {
                    ++pos;
                }
                else if (startsWith ("<!--"))
                {
                    pos += 4;
                    if (! skipPast ("-->"))
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    pos += 9;
                    if (! skipPast ("]]>"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    pos += 2;
                    const char* closing = nullptr;
                    std::size_t closingLength = 0;
                    --depth;

                    if (! name (closing, closingLength)
                        || closingLength != openLengths[(std::size_t) depth]
                        || std::memcmp (closing, openNames[(std::size_t) depth], closingLength) != 0)
                        return false;

                    skipSpace();

                    if (pos >= end || *pos != '>')
                        return false;

                    ++pos;
                }
                else if (startsWith ("<!") || startsWith ("<?"))
                {
                    // Declarations have no place here, and the framework's parser
                    // loops forever on a processing instruction followed by text.
                    return false;
                }
                else
                {
                    break; // a child element
                }
            }
        }
    }

    const char* pos;
    const char* end;
    std::vector<std::string_view> attributeNames; // of the start tag being read
};
}

namespace XmlCheck
{
bool isXmlUtf8 (const char* text, std::size_t length) noexcept
{
    const auto* b = reinterpret_cast<const unsigned char*> (text);
    std::size_t i = 0;

    while (i < length)
    {
        const unsigned lead = b[i];
        std::uint32_t code = 0;
        std::size_t extra = 0;
        std::uint32_t lowest = 0;

        if (lead < 0x80)       { code = lead; }
        else if (lead >= 0xC2 && lead <= 0xDF) { code = lead & 0x1Fu; extra = 1; lowest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { code = lead & 0x0Fu; extra = 2; lowest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { code = lead & 0x07u; extra = 3; lowest = 0x10000; }
        else return false;

        if (length - i - 1 < extra)
            return false;

        for (std::size_t k = 1; k <= extra; ++k)
        {
            const unsigned next = b[i + k];

            if ((next & 0xC0u) != 0x80u)
                return false;

            code = (code << 6) | (next & 0x3Fu);
        }

        // Overlong forms, surrogates and code points beyond the range are refused too.
        if (code < lowest || ! isXmlChar (code))
            return false;

        i += extra + 1;
    }

    return true;
}

bool isSafeToParse (const char* text, std::size_t length)
{
    if (text == nullptr || length == 0 || ! isXmlUtf8 (text, length))
        return false;

    return Checker (text, length).document();
}
}
