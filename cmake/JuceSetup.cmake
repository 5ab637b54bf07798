# Debian's JUCE package only accepts an exact version request.
find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
