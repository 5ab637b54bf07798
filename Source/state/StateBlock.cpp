#include "state/StateBlock.h"

#include "state/XmlCheck.h"

#include <algorithm>

namespace
{
// Nesting is bounded by XmlCheck, so the recursion is too.
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}
}

namespace StateBlock
{
bool findText (const void* data, int sizeInBytes, const char*& text, size_t& length) noexcept
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return false;

    const auto declared = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declared <= 0)
        return false;

    text = static_cast<const char*> (data) + 8;
    const auto available = std::min ((size_t) declared, (size_t) sizeInBytes - 8);

    // Like the framework's reader, which makes a string of it: text stops at a zero byte.
    length = (size_t) (std::find (text, text + available, '\0') - text);
    return true;
}

std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    const char* text = nullptr;
    size_t length = 0;

    if (! findText (data, sizeInBytes, text, length) || ! XmlCheck::isSafeToParse (text, length))
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) length));

    if (xml != nullptr)
        removeTextElements (*xml);

    return xml;
}
}
