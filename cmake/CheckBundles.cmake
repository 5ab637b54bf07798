# Checks the built plug-in bundles: both exist with their binaries, and the LV2
# manifest names the plug-in by its fixed URI (Debian's JUCE would otherwise write a
# relative one). Run by CTest: cmake -DARTEFACTS=<dir> -P CheckBundles.cmake
set(uri "https://tendra.dev/plugins/tendra")

foreach(file
        "${ARTEFACTS}/VST3/Tendra.vst3/Contents/x86_64-linux/Tendra.so"
        "${ARTEFACTS}/LV2/Tendra.lv2/libTendra.so"
        "${ARTEFACTS}/LV2/Tendra.lv2/manifest.ttl"
        "${ARTEFACTS}/LV2/Tendra.lv2/dsp.ttl")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "missing: ${file}")
    endif()
endforeach()

file(READ "${ARTEFACTS}/LV2/Tendra.lv2/manifest.ttl" manifest)
string(FIND "${manifest}" "<${uri}>" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the LV2 manifest does not name <${uri}>")
endif()

message(STATUS "VST3 and LV2 bundles are complete; LV2 URI ${uri}")
