/*
 * Corrects the Turtle text written for an LV2 plug-in, treating it as blocks separated by a blank
 * line. correct renumbers the scale points of parameter blocks to whole values counting up from
 * the minimum, and in the plug-in's own block removes an empty mbox line and adds a licence when
 * none is given. correctManifest drops preset blocks with an empty label and requires the plug-in
 * to be declared. Blocks are rejoined in order, each keeping its blank line; on any error both
 * return empty text with a message.
 */
#include "TurtleFix.h"

#include <cmath>
#include <regex>
#include <vector>

namespace TurtleFix
{
namespace
{
// JUCE writes one statement block per parameter, port group and plug-in, separated by
// an empty line.
std::vector<std::string> splitBlocks (const std::string& text)
{
    std::vector<std::string> blocks;
    size_t start = 0;

    for (;;)
    {
        const auto end = text.find ("\n\n", start);

        if (end == std::string::npos)
        {
            blocks.push_back (text.substr (start));
            return blocks;
        }

        blocks.push_back (text.substr (start, end + 2 - start));
        start = end + 2;
    }
}

// Parses the pattern's first group with stod; returns false, leaving value untouched, when the
// pattern does not match.
bool readNumber (const std::string& block, const std::regex& pattern, double& value)
{
    std::smatch match;

    if (! std::regex_search (block, match, pattern))
        return false;

    value = std::stod (match[1].str());
    return true;
}

// Truncates toward zero; callers pass only whole values.
std::string formatWhole (double value)
{
    return std::to_string ((long long) value);
}

// Point k gets minimum + k; a range that does not hold exactly one whole value per
// point is refused.
bool renumberScalePoints (std::string& block, std::string& error)
{
    static const std::regex minimum { R"(lv2:minimum ([-+0-9.eE]+))" };
    static const std::regex maximum { R"(lv2:maximum ([-+0-9.eE]+))" };
    static const std::regex value { R"(rdf:value [^ ;\n]+ ;)" };

    double low = 0.0, high = 0.0;

    if (! readNumber (block, minimum, low) || ! readNumber (block, maximum, high))
    {
        error = "a parameter with scale points has no minimum or maximum:\n" + block;
        return false;
    }

    // Counts the rdf:value entries, one per scale point.
    const auto points = std::distance (std::sregex_iterator (block.begin(), block.end(), value), std::sregex_iterator());

    // Minimum 0 and maximum 3 need exactly 4 points, renumbered 0, 1, 2, 3; a fractional bound or
    // any other count is refused.
    if (low != std::floor (low) || high != std::floor (high) || (long long) (high - low) + 1 != (long long) points)
    {
        error = "scale points do not match the range " + std::to_string (low) + ".." + std::to_string (high) + ":\n" + block;
        return false;
    }

    std::string out;
    auto last = block.cbegin();
    long long k = 0;

    // Rebuilds the block, copying the text between matches unchanged and replacing each value in
    // order.
    for (std::sregex_iterator it (block.begin(), block.end(), value), end; it != end; ++it, ++k)
    {
        out.append (last, (*it)[0].first);
        out += "rdf:value " + formatWhole (low + (double) k) + " ;";
        last = (*it)[0].second;
    }

    out.append (last, block.cend());
    block = out;
    return true;
}

void replaceAll (std::string& text, const std::string& from, const std::string& to)
{
    // Searching resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop.
    for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);
}

// An existing doap:license is kept as it is; otherwise the licence goes on the line after
// doap:name.
bool describePlugin (std::string& block, const std::string& licenceUri, std::string& error)
{
    replaceAll (block, "\t\tfoaf:mbox <> ;\n", "");

    if (block.find ("doap:license") != std::string::npos)
        return true;

    const auto name = block.find ("\tdoap:name ");

    if (name == std::string::npos)
    {
        error = "the plug-in's description has no doap:name";
        return false;
    }

    const auto lineEnd = block.find ('\n', name);
    block.insert (lineEnd + 1, "\tdoap:license <" + licenceUri + "> ;\n");
    return true;
}
}

Result correct (const std::string& turtle, const std::string& pluginUri, const std::string& licenceUri)
{
    Result result;
    bool pluginSeen = false;

    for (auto& block : splitBlocks (turtle))
    {
        // Only parameter blocks with scale points are renumbered; any other block passes through
        // unchanged.
        if (block.find ("lv2:scalePoint") != std::string::npos && block.find ("a lv2:Parameter") != std::string::npos
            && ! renumberScalePoints (block, result.error))
            return { {}, result.error };

        // A block belongs to the plug-in when it starts with its URI followed by a newline.
        if (block.rfind ("<" + pluginUri + ">\n", 0) == 0)
        {
            pluginSeen = true;

            if (! describePlugin (block, licenceUri, result.error))
                return { {}, result.error };
        }

        result.text += block;
    }

    if (! pluginSeen)
        return { {}, "no description of <" + pluginUri + ">" };

    return result;
}

Result correctManifest (const std::string& turtle, const std::string& pluginUri)
{
    Result result;
    bool pluginSeen = false;

    for (auto& block : splitBlocks (turtle))
    {
        if (block.rfind ("<" + pluginUri + ">\n", 0) == 0 && block.find ("a lv2:Plugin") != std::string::npos)
            pluginSeen = true;

        // A preset block whose label is empty is left out of the manifest.
        if (block.find ("\ta pset:Preset ;") != std::string::npos && block.find ("\trdfs:label \"\" ;") != std::string::npos)
            continue;

        result.text += block;
    }

    if (! pluginSeen)
        return { {}, "the manifest does not declare <" + pluginUri + ">" };

    return result;
}
}
