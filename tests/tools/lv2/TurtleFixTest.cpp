/*
 * Tests TurtleFix against LV2 Turtle text built by hand. choiceBlock, toggleBlock, floatBlock and
 * pluginBlock produce parameter and plug-in descriptions, while manifest and presetBlock produce a
 * manifest. Each test feeds that text to correct or correctManifest and looks for exact substrings
 * in the result. A successful result carries an empty error and the corrected text; a refusal
 * carries an error giving the reason and an empty text. Running the corrector on its own output
 * checks that a second pass changes nothing.
 */
#include <gtest/gtest.h>

#include "TurtleFix.h"

// Blocks in the exact shape JUCE 7.0.5's LV2 generator writes them.
namespace
{
const std::string uri = "https://example.org/p";
const std::string licence = "https://spdx.org/licenses/GPL-3.0-or-later";

// Builds a choice parameter whose scale points carry the given label and value texts. The maximum
// is pasted in verbatim before the tab, so a test can pass "6" or "7.5" to make the points and the
// range disagree.
std::string choiceBlock (const std::string& maximum, const std::vector<std::pair<std::string, std::string>>& points)
{
    std::string block = "plug:delayDiv\n\ta lv2:Parameter ;\n\trdfs:label \"Delay Division\" ;\n\trdfs:range atom:Float ;\n"
                        "\tlv2:default 3 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum " + maximum + "\t ;\n"
                        "\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint ";

    // Points after the first are joined by ", " into one lv2:scalePoint list, which the final " ."
    // closes.
    for (size_t i = 0; i < points.size(); ++i)
        block += (i != 0 ? ", " : "") + std::string ("[\n\t\trdfs:label \"") + points[i].first + "\" ;\n\t\trdf:value "
                 + points[i].second + " ;\n\t]";

    return block + " .\n\n";
}

// A switch whose scale point values are already 0 and 1, so a correct pass must leave it byte for
// byte as it is.
const std::string toggleBlock = "plug:bypass\n\ta lv2:Parameter ;\n\trdfs:label \"Bypass\" ;\n\trdfs:range atom:Float ;\n"
                                "\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1\t ;\n"
                                "\tlv2:portProperty lv2:enumeration , lv2:toggled ;\n\tlv2:scalePoint [\n"
                                "\t\trdfs:label \"Off\" ;\n\t\trdf:value 0 ;\n\t], [\n\t\trdfs:label \"On\" ;\n\t\trdf:value 1 ;\n\t] .\n\n";

// A plain float parameter with no scale points. It goes first in the input, so its unchanged
// position can be checked with rfind at offset 0.
const std::string floatBlock = "plug:mix\n\ta lv2:Parameter ;\n\trdfs:label \"Mix\" ;\n\trdfs:range atom:Float ;\n"
                               "\tlv2:default 1 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 .\n\n";

// The plug-in description that the licence and maintainer corrections act on: it holds doap:name,
// an empty foaf:mbox and a homepage that must survive.
const std::string pluginBlock = "<" + uri + ">\n\tui:ui <" + uri + ":UI> ;\n\ta lv2:Plugin ;\n\tdoap:name \"Tendra\" ;\n"
                                "\tdoap:description \"Tendra\" ;\n\tdoap:maintainer [\n\t\ta foaf:Person ;\n"
                                "\t\tfoaf:name \"Tendra\" ;\n\t\tfoaf:homepage <https://tendra.dev> ;\n"
                                "\t\tfoaf:mbox <> ;\n\t] ;\n\tlv2:port [\n\t\tlv2:index 0 ;\n\t] .\n";

// The preset URI counts from 1 while the Program state holds the 0-based index, so presetBlock (1,
// "Warm") yields preset2 with program "1".
std::string presetBlock (size_t index, const std::string& name)
{
    return "<" + uri + ":preset" + std::to_string (index + 1) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri + "> ;\n"
           "\trdfs:label \"" + name + "\" ;\n\tstate:state [ <" + uri + ":Program> \"" + std::to_string (index) + "\"^^xsd:int ; ] .\n\n";
}

// Eight divisions spread evenly over 0..1 as multiples of 1/7, rounded to six places. The
// corrector is expected to turn the k-th value into k, which a maximum of 7 just allows.
const std::vector<std::pair<std::string, std::string>> divisions {
    { "1/1", "0" }, { "1/2", "0.142857" }, { "1/4.", "0.285714" }, { "1/4", "0.428571" },
    { "1/8.", "0.571429" }, { "1/8", "0.714286" }, { "1/16", "0.857143" }, { "1/16T", "1" }
};
}

TEST (TurtleFix, ChoiceScalePointsBecomeItemIndices)
{
    const auto result = TurtleFix::correct (floatBlock + choiceBlock ("7", divisions) + toggleBlock + pluginBlock, uri, licence);
    ASSERT_EQ (result.error, "");

    // The expected block is the same choice with each value replaced by its position: "1/1" gets
    // 0, "1/2" gets 1, and so on up to "1/16T" with 7.
    std::vector<std::pair<std::string, std::string>> expected;
    for (size_t k = 0; k < divisions.size(); ++k)
        expected.emplace_back (divisions[k].first, std::to_string (k));

    // Searching for the whole rebuilt block checks the labels, values, separators and the
    // unchanged range all at once.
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
    // The licence must be inserted right after doap:name and before doap:description, so the test
    // matches those three lines together.
    EXPECT_NE (result.text.find ("\tdoap:name \"Tendra\" ;\n\tdoap:license <" + licence + "> ;\n\tdoap:description"),
               std::string::npos);
    EXPECT_NE (result.text.find ("foaf:homepage <https://tendra.dev> ;"), std::string::npos);
}

TEST (TurtleFix, SecondRunChangesNothing)
{
    // The output of one run is fed back in; it must come back identical and without error, so
    // values that are already indices are not rescaled a second time.
    const auto once = TurtleFix::correct (choiceBlock ("7", divisions) + toggleBlock + pluginBlock, uri, licence);
    ASSERT_EQ (once.error, "");
    const auto twice = TurtleFix::correct (once.text, uri, licence);
    EXPECT_EQ (twice.error, "");
    EXPECT_EQ (twice.text, once.text);
}

TEST (TurtleFix, RefusesWhatItCannotCorrectSafely)
{
    struct Case { const char* what; std::string turtle; std::string errorPart; };
    // Each refusal must return an empty text, so a failed correction never hands back partial
    // output. A maximum of 6 leaves room for seven indices, not eight. 7.5 is not a whole number
    // of items. Without the plug-in's description, or without its doap:name, the plug-in
    // corrections have nothing to act on.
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

namespace
{
// manifest.ttl as JUCE 7.0.5 writes it for a processor with an editor and the given
// program names.
std::string manifest (const std::vector<std::string>& programNames)
{
    // The header declares the prefixes, the plug-in and the UI. One preset follows per program
    // name, so manifest ({}) is the manifest with no preset at all.
    std::string text = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                       "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                       "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n"
                       "\n<" + uri + ">\n\ta lv2:Plugin ;\n\tlv2:binary <libTendra.so> ;\n\trdfs:seeAlso <dsp.ttl> .\n"
                       "\n<" + uri + ":UI>\n\ta ui:X11UI ;\n\tlv2:binary <libTendra.so> ;\n\trdfs:seeAlso <ui.ttl> .\n\n";

    for (size_t i = 0; i < programNames.size(); ++i)
        text += presetBlock (i, programNames[i]);

    return text;
}
}

// Tendra's one program has no name and recalls nothing: hosts listed it as an empty
// preset. A named program (should one ever exist) stays a preset.
TEST (TurtleFix, ManifestOffersNoUnnamedPreset)
{
    // A single program with an empty name must disappear entirely, leaving exactly the preset-free
    // manifest.
    const auto result = TurtleFix::correctManifest (manifest ({ "" }), uri);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.text, manifest ({}));
    EXPECT_EQ (result.text.find ("pset:Preset ;"), std::string::npos);

    // With the names "", "Warm" and "", only the middle program stays, and it keeps its number:
    // preset2 holding program 1, not renumbered to preset1.
    const auto named = TurtleFix::correctManifest (manifest ({ "", "Warm", "" }), uri);
    ASSERT_EQ (named.error, "");
    EXPECT_EQ (named.text, manifest ({}) + presetBlock (1, "Warm"));

    EXPECT_EQ (TurtleFix::correctManifest (result.text, uri).text, result.text); // a second run changes nothing
}

TEST (TurtleFix, RefusesAManifestWithoutThePlugin)
{
    // A manifest that never declares the given plug-in URI is refused with an empty text instead
    // of being passed through.
    const auto result = TurtleFix::correctManifest (manifest ({ "" }), "https://example.org/other");
    EXPECT_NE (result.error.find ("does not declare <https://example.org/other>"), std::string::npos) << result.error;
    EXPECT_EQ (result.text, "");
}
