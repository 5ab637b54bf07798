#pragma once

#include <string>

/** Corrections to the Turtle that JUCE 7.0.5 generates for the LV2 bundle (dsp.ttl and
    manifest.ttl), applied right after the build writes it. Plain C++, no JUCE: it runs
    at build time. */
namespace TurtleFix
{
    struct Result
    {
        std::string text;  // the corrected Turtle; empty on failure
        std::string error; // why the text could not be corrected; empty on success
    };

    /** - Scale points carry plain values: point k of a parameter whose range is
          minimum..maximum gets minimum + k (JUCE writes 0..1 fractions, which hosts send
          back as plain values, so a menu picked the wrong item).
        - The maintainer's empty mailbox `<>` goes: an empty IRI resolves to the bundle's
          own file and hosts showed that path as the author's address.
        - The plug-in gets a doap:license.
        Fails when a parameter's scale points do not match its range one to one, or the
        plug-in's description is missing: the generator's format has then changed.
        Running it again on its own output changes nothing. */
    Result correct (const std::string& turtle, const std::string& pluginUri, const std::string& licenceUri);

    /** - A preset without a name goes. JUCE declares one preset per program of the
          processor; Tendra has a single program, unnamed, which recalls nothing (its
          presets live in its own menu), so hosts listed an empty entry.
        Fails when the manifest does not declare the plug-in. Running it again on its
        own output changes nothing. */
    Result correctManifest (const std::string& turtle, const std::string& pluginUri);
}
