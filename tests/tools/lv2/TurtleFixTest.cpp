#include <gtest/gtest.h>

#include "TurtleFix.h"

// Blocks in the exact shape JUCE 7.0.5's LV2 generator writes them.
namespace
{
const std::string uri = "https://example.org/p";
const std::string licence = "https://spdx.org/licenses/GPL-3.0-or-later";

std::string choiceBlock (const std::string& maximum, const std::vector<std::pair<std::string, std::string>>& points)
{
    std::string block = "plug:delayDiv\n\ta lv2:Parameter ;\n\trdfs:label \"Delay Division\" ;\n\trdfs:range atom:Float ;\n"
                        "\tlv2:default 3 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum " + maximum + "\t ;\n"
                        "\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint ";

    for (size_t i = 0; i < points.size(); ++i)
        block += (i != 0 ? ", " : "") + std::string ("[\n\t\trdfs:label \"") + points[i].first + "\" ;\n\t\trdf:value "
                 + points[i].second + " ;\n\t]";

    return block + " .\n\n";
}

const std::string toggleBlock = "plug:bypass\n\ta lv2:Parameter ;\n\trdfs:label \"Bypass\" ;\n\trdfs:range atom:Float ;\n"
                                "\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1\t ;\n"
                                "\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n\tlv2:scalePoint [\n"
                                "\t\trdfs:label \"Off\" ;\n\t\trdf:value 0 ;\n\t], [\n\t\trdfs:label \"On\" ;\n\t\trdf:value 1 ;\n\t] .\n\n";

const std::string floatBlock = "plug:mix\n\ta lv2:Parameter ;\n\trdfs:label \"Mix\" ;\n\trdfs:range atom:Float ;\n"
                               "\tlv2:default 1 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 .\n\n";

const std::string pluginBlock = "<" + uri + ">\n\tui:ui <" + uri + ":UI> ;\n\ta lv2:Plugin ;\n\tdoap:name \"Tendra\" ;\n"
                                "\tdoap:description \"Tendra\" ;\n\tdoap:maintainer [\n\t\ta foaf:Person ;\n"
                                "\t\tfoaf:name \"Tendra\" ;\n\t\tfoaf:homepage <https://tendra.dev> ;\n"
                                "\t\tfoaf:mbox <> ;\n\t] ;\n\tlv2:port [\n\t\tlv2:index 0 ;\n\t] .\n";

const std::vector<std::pair<std::string, std::string>> divisions {
    { "1/1", "0" }, { "1/2", "0.142857" }, { "1/4.", "0.285714" }, { "1/4", "0.428571" },
    { "1/8.", "0.571429" }, { "1/8", "0.714286" }, { "1/16", "0.857143" }, { "1/16T", "1" }
};
}

TEST (TurtleFix, ChoiceScalePointsBecomeItemIndices)
{
    const auto result = TurtleFix::correct (floatBlock + choiceBlock ("7", divisions) + toggleBlock + pluginBlock, uri, licence);
    ASSERT_EQ (result.error, "");

    std::vector<std::pair<std::string, std::string>> expected;
    for (size_t k = 0; k < divisions.size(); ++k)
        expected.emplace_back (divisions[k].first, std::to_string (k));

    EXPECT_NE (result.text.find (choiceBlock ("7", expected)), std::string::npos) << result.text;

    // Switches already had plain 0 and 1; everything else is untouched.
    EXPECT_EQ (result.text.rfind (floatBlock, 0), 0u);
    EXPECT_NE (result.text.find (toggleBlock), std::string::npos);
}

TEST (TurtleFix, MaintainerLosesTheEmptyMailboxAndThePluginGetsItsLicence)
{
    const auto result = TurtleFix::correct (floatBlock + pluginBlock, uri, licence);
    ASSERT_EQ (result.error, "");

    EXPECT_EQ (result.text.find ("foaf:mbox"), std::string::npos);
    EXPECT_NE (result.text.find ("\tdoap:name \"Tendra\" ;\n\tdoap:license <" + licence + "> ;\n\tdoap:description"),
               std::string::npos);
    EXPECT_NE (result.text.find ("foaf:homepage <https://tendra.dev> ;"), std::string::npos);
}

TEST (TurtleFix, SecondRunChangesNothing)
{
    const auto once = TurtleFix::correct (choiceBlock ("7", divisions) + toggleBlock + pluginBlock, uri, licence);
    ASSERT_EQ (once.error, "");
    const auto twice = TurtleFix::correct (once.text, uri, licence);
    EXPECT_EQ (twice.error, "");
    EXPECT_EQ (twice.text, once.text);
}

TEST (TurtleFix, RefusesWhatItCannotCorrectSafely)
{
    struct Case { const char* what; std::string turtle; std::string errorPart; };
    const Case cases[] = {
        { "more points than the range holds", choiceBlock ("6", divisions) + pluginBlock, "do not match the range" },
        { "fractional range", choiceBlock ("7.5", divisions) + pluginBlock, "do not match the range" },
        { "no plug-in description", choiceBlock ("7", divisions), "no description of <" + uri + ">" },
        { "plug-in without a name", "<" + uri + ">\n\ta lv2:Plugin ;\n\tlv2:port [\n\t] .\n", "no doap:name" },
    };

    for (const auto& c : cases)
    {
        const auto result = TurtleFix::correct (c.turtle, uri, licence);
        EXPECT_NE (result.error.find (c.errorPart), std::string::npos) << c.what << ": " << result.error;
        EXPECT_EQ (result.text, "") << c.what;
    }
}
