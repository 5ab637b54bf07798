#pragma once

#include <cstddef>

/** The gate in front of the framework's XML parser for saved states.

    The framework's parser trusts its input: it reads past the end of the text on a
    character reference cut off at the end ("&#x") and past the terminating zero after
    an invalid UTF-8 lead byte, resolves DOCTYPE entities by loose rules of its own,
    and recurses once per nesting level (a deep document overflows the stack). A saved
    state is read only when its text is a well-formed document of the kind Tendra
    writes:
    - valid UTF-8 of XML characters (no control characters but tab, CR and LF);
    - before the root element only white space, comments and processing
      instructions (so the XML declaration), no DOCTYPE; inside it no processing
      instructions (the parser loops forever on one followed by text);
    - elements with matching close tags, nested at most maxDepth deep;
    - quoted attribute values without '<', no attribute named twice in a tag, none
      named "base64:..." (a value tree would allocate whatever size its value claims);
    - references only to the five predefined entities or to valid characters.
    Anything after the root element is ignored, as the framework's parser does. */
namespace XmlCheck
{
    /** Deepest nesting accepted; Tendra's own states are three levels deep. */
    constexpr int maxDepth = 32;

    /** Whether text (length bytes, no terminating zero needed) passes. */
    bool isSafeToParse (const char* text, std::size_t length);

    /** Whether bytes are valid UTF-8 holding only characters XML allows. */
    bool isXmlUtf8 (const char* text, std::size_t length) noexcept;
}
