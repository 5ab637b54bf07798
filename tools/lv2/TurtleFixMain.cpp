// Build step after JUCE's LV2 helper: corrects the bundle's dsp.ttl and manifest.ttl in
// place.
// Usage: tendra-lv2-turtle BUNDLE_DIR PLUGIN_URI LICENCE_URI

#include "TurtleFix.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

namespace
{
// Reads the file, corrects it and writes it back whole (through a temporary file, so a
// failure leaves the original). False after saying why on stderr.
bool correctFile (const std::string& path, const std::function<TurtleFix::Result (const std::string&)>& correction)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
    {
        std::cerr << "tendra-lv2-turtle: cannot read " << path << "\n";
        return false;
    }

    std::stringstream text;
    text << in.rdbuf();
    in.close();

    const auto result = correction (text.str());

    if (! result.error.empty())
    {
        std::cerr << "tendra-lv2-turtle: " << path << ": " << result.error << "\n";
        return false;
    }

    const std::string temporary = path + ".tmp";
    std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
    out << result.text;
    out.close();

    if (! out || std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "tendra-lv2-turtle: cannot write " << path << "\n";
        std::remove (temporary.c_str());
        return false;
    }

    return true;
}
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: tendra-lv2-turtle BUNDLE_DIR PLUGIN_URI LICENCE_URI\n";
        return 2;
    }

    const std::string bundle = argv[1], pluginUri = argv[2], licenceUri = argv[3];

    const bool described = correctFile (bundle + "/dsp.ttl", [&] (const std::string& text)
                                        { return TurtleFix::correct (text, pluginUri, licenceUri); });
    const bool declared = described
                          && correctFile (bundle + "/manifest.ttl", [&] (const std::string& text)
                                          { return TurtleFix::correctManifest (text, pluginUri); });

    return described && declared ? 0 : 1;
}
