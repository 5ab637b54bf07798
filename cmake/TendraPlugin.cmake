# TendraCore is the plug-in's shared-code library: it holds all of Tendra's own
# code and the JUCE modules, compiled once. The three formats, the tests and
# the benchmarks link it.

# Never change this URI: hosts identify saved LV2 sessions by it.
set(TENDRA_LV2_URI "https://tendra.dev/plugins/tendra")

juce_add_plugin(TendraCore
    PRODUCT_NAME "Tendra"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Tendra"
    # Hosts show these as the author's data (LV2 doap:maintainer, VST3 factory info).
    COMPANY_WEBSITE "https://tendra.dev"
    DESCRIPTION "Audio effect played by a living reaction-diffusion pattern"
    BUNDLE_ID "dev.tendra.tendra"
    PLUGIN_MANUFACTURER_CODE Tndr
    PLUGIN_CODE Tnd1
    FORMATS Standalone VST3 LV2
    LV2URI "${TENDRA_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx Modulation)

# Every .cpp under Source/ belongs to the library, except the standalone entry point.
file(GLOB_RECURSE tendra_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Source/*.cpp")
list(FILTER tendra_sources EXCLUDE REGEX "/Source/app/")
target_sources(TendraCore PRIVATE ${tendra_sources})
tendra_warn_sources(${tendra_sources} Source/app/StandaloneMain.cpp)
tendra_juce_as_system_headers(TendraCore)

# Lets the field's clamp compile to min/max instructions (see the file's header).
set_source_files_properties(Source/field/FieldSweep.cpp PROPERTIES
    COMPILE_OPTIONS "-fno-signed-zeros;-ffinite-math-only")

target_include_directories(TendraCore PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/Source")

target_compile_definitions(TendraCore
    PUBLIC
        # Debian's patched JUCE ignores the LV2URI argument above.
        JucePlugin_LV2URI="${TENDRA_LV2_URI}"
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        # FLAC through Debian's libFLAC (JUCE's copy is stripped): the renderer reads FLAC.
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=0
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        # VST3 has no control-change events: hosts deliver them through the wrapper's 2080
        # "MIDI CC" stand-in parameters (not automatable), which MIDI learn needs.
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

find_package(PkgConfig REQUIRED)
pkg_check_modules(FLAC REQUIRED IMPORTED_TARGET flac)

target_link_libraries(TendraCore
    PRIVATE
        juce::juce_audio_utils
    PUBLIC
        PkgConfig::FLAC
        juce::juce_recommended_config_flags)

# Same float results whatever the optimiser fuses: the fast field sweep is
# checked bit for bit against the plain rule.
target_compile_options(TendraCore PUBLIC -ffp-contract=off)

# The standalone checks for a display before JUCE opens a window.
target_compile_definitions(TendraCore_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
target_sources(TendraCore_Standalone PRIVATE Source/app/StandaloneMain.cpp)
target_link_libraries(TendraCore_Standalone PRIVATE ${CMAKE_DL_LIBS})

# Tests, benchmarks and tools compile Tendra's headers, which include JUCE's
# module headers: give them the same include paths and definitions as the
# shared code, the way JUCE's own format wrappers get them.
function(tendra_link_core target)
    target_link_libraries(${target} PRIVATE TendraCore)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:TendraCore,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:TendraCore,COMPILE_DEFINITIONS>)
endfunction()

if(TENDRA_SANITIZE)
    # JUCE's FLAC reader shifts negative samples left: defined from C++20, undefined in
    # C++17, the same instruction either way. UBSan would stop every FLAC read there.
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp"
        TARGET_DIRECTORY TendraCore
        PROPERTIES COMPILE_OPTIONS "-fno-sanitize=shift-base")
endif()
