// Build step after JUCE's LV2 helper: corrects the bundle's dsp.ttl in place.
// Usage: tendra-lv2-turtle BUNDLE_DIR PLUGIN_URI LICENCE_URI

#include "TurtleFix.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: tendra-lv2-turtle BUNDLE_DIR PLUGIN_URI LICENCE_URI\n";
        return 2;
    }

    const std::string path = std::string (argv[1]) + "/dsp.ttl";
    std::ifstream in (path, std::ios::binary);

    if (! in)
    {
        std::cerr << "tendra-lv2-turtle: cannot read " << path << "\n";
        return 1;
    }

    std::stringstream text;
    text << in.rdbuf();
    in.close();

    const auto result = TurtleFix::correct (text.str(), argv[2], argv[3]);

    if (! result.error.empty())
    {
        std::cerr << "tendra-lv2-turtle: " << path << ": " << result.error << "\n";
        return 1;
    }

    const std::string temporary = path + ".tmp";
    std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
    out << result.text;
    out.close();

    if (! out || std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "tendra-lv2-turtle: cannot write " << path << "\n";
        std::remove (temporary.c_str());
        return 1;
    }

    return 0;
}
