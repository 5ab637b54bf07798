/*
 * Tests XmlCheck::isSafeToParse on documents it must accept and documents it must refuse, and
 * XmlCheck::isXmlUtf8 on UTF-8 cut short at the end. Every accepted document is also parsed with
 * juce::parseXML, so each acceptance is matched by a successful parse. The refusals cover
 * declarations and entities, broken structure, nesting deeper than maxDepth and bad encodings.
 */
#include <gtest/gtest.h>

#include "state/XmlCheck.h"

#include <juce_core/juce_core.h>

namespace
{
// Passes an explicit length, so a text with an embedded null byte is checked in full.
bool passes (const std::string& text) { return XmlCheck::isSafeToParse (text.data(), text.size()); }

// Builds depth open tags followed by depth closing tags; depth 2 gives "<e><e></e></e>".
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}
}

TEST (XmlCheck, AcceptsWellFormedDocumentsTheParserReads)
{
    const std::string accepted[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?><TendraState><PARAM id="feed" value="0.05"/></TendraState>)",
        R"(<a x="1" y='2'><b/><c>text &amp; &lt;&gt;&quot;&apos; &#65;&#x42;&#x1F600;</c><!-- c --><![CDATA[<x>]]></a>)",
        "  <!-- lead --><?xml-stylesheet x?>\r\n<a\tx = \"1\"\n/>",
        "<a x=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>",
        "<a/>anything after the root <<< &bad; is never read",
        "<a:b.c-d _x=\"\"></a:b.c-d >",
        "<a x=\"1\"><b x=\"2\" y=\"3\"/><b x=\"2\"/></a>", // names repeat only across tags
        nested (XmlCheck::maxDepth),
    };

    for (const auto& text : accepted)
    {
        EXPECT_TRUE (passes (text)) << text;
        // The parser must read every accepted document.
        EXPECT_NE (juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())), nullptr) << text;
    }
}

TEST (XmlCheck, RefusesWhatTheParserMightMisread)
{
    const std::string refused[] = {
        "", "   ", "x<a/>", "\xEF\xBB\xBF<a/>",
        // declarations and entities
        R"(<!DOCTYPE a [<!ENTITY x "&x;">]><a>&x;</a>)", "<a><!ENTITY x 'y'></a>",
        "<a>&#x", "<a x=\"&#x", "<a>&#x;</a>", "<a>&#;</a>", "<a>&foo;</a>", "<a>&amp</a>", "<a>& </a>",
        "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#x110000;</a>", "<a>&#12345678;</a>", "<a>&#x0000041;</a>", "<a>&#1a;</a>",
        // structure
        "<a>", "<a><b></a></b>", "<a></b>", "<a/ >", "< a/>", "<1a/>", "<a x=\"1\"y=\"2\"/>", "<a x=1/>",
        "<a x=\"1/>", "<a x=\"<\"/>", "<a x/>", "<a><!-- open</a>", "<a><![CDATA[ open</a>", "<a><?pi </a>",
        "<a><?pi x?>text</a>", "<a><?pi x?><b/></a>",
        "<a></a", "<a></ a>", "<!-- only a comment -->", nested (XmlCheck::maxDepth + 1),
        "<a x=\"1\" y=\"2\" x=\"3\"/>", "<a><b base64:v=\"2000000000.AAAA\"/></a>",
        // encoding
        "<a x=\"\xC3\"/>", "<a x=\"\xF0\x9F\x98\"/>", "<a x=\"\xC0\xAF\"/>", "<a x=\"\xED\xA0\x80\"/>",
        "<a x=\"\xF4\x90\x80\x80\"/>", "<a x=\"\xFF\"/>", "<a x=\"\x01\"/>", "<a>\x0B</a>", "<a x=\"\xEF\xBF\xBE\"/>",
        std::string ("<a x=\"") + '\0' + "\"/>",
    };

    for (const auto& text : refused)
        EXPECT_FALSE (passes (text)) << text;
}

TEST (XmlCheck, TruncatedUtf8AtTheVeryEndIsRefused)
{
    // The character checker must not read past the length it was given.
    const std::string text = "<a/>\xE2\x82\xAC";
    // The text is 7 bytes long: "<a/>" followed by a three-byte character. Lengths 5 and 6 cut
    // that character after one or two bytes and must be refused, while the full 7 passes.
    for (size_t length = 5; length < text.size(); ++length)
        EXPECT_FALSE (XmlCheck::isXmlUtf8 (text.data(), length)) << length;
    EXPECT_TRUE (XmlCheck::isXmlUtf8 (text.data(), text.size()));
}
