# libFuzzer targets. They need clang and sanitizers on all of TendraCore, so they
# live in a build folder of their own (see fuzz/README.md); the normal g++ build
# never includes this file.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TENDRA_BUILD_FUZZERS needs clang: configure a separate build folder with "
                        "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
endif()

# Every object the fuzzer runs is instrumented; undefined behaviour stops the run.
set(tendra_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(tendra_ignorelist "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/coverage-ignore.txt")
# The list's hash goes on the command line too, so that editing the list rebuilds
# although its path stays the same.
file(MD5 "${tendra_ignorelist}" tendra_ignorelist_md5)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tendra_ignorelist}")
target_compile_options(TendraCore PUBLIC ${tendra_sanitizers} -fsanitize=fuzzer-no-link
    "-fsanitize-coverage-ignorelist=${tendra_ignorelist}" -DTENDRA_COVERAGE_IGNORELIST_MD5=${tendra_ignorelist_md5})
target_link_options(TendraCore PUBLIC -fsanitize=address,undefined)
set(tendra_sanitize_ignorelist "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/sanitize-ignore.txt")
file(MD5 "${tendra_sanitize_ignorelist}" tendra_sanitize_ignorelist_md5)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tendra_sanitize_ignorelist}")
target_compile_options(TendraCore PUBLIC "-fsanitize-ignorelist=${tendra_sanitize_ignorelist}"
    -DTENDRA_SANITIZE_IGNORELIST_MD5=${tendra_sanitize_ignorelist_md5})

# ccache mostly hashes the preprocessed source, where neither the hash above nor the
# list shows: the list is one of the files it hashes, or an edited list would bring
# back objects instrumented by the old one.
function(tendra_ccache_hashes target file)
    foreach(language C CXX)
        get_target_property(launcher ${target} ${language}_COMPILER_LAUNCHER)
        if(launcher AND launcher MATCHES "ccache")
            list(FIND launcher "env" at)
            math(EXPR at "${at} + 1")
            list(INSERT launcher ${at} "CCACHE_EXTRAFILES=${file}")
            set_property(TARGET ${target} PROPERTY ${language}_COMPILER_LAUNCHER "${launcher}")
        endif()
    endforeach()
endfunction()
tendra_ccache_hashes(TendraCore "${tendra_ignorelist}:${tendra_sanitize_ignorelist}")

# Comparisons are traced (so the fuzzer learns the values the code compares against)
# only in Tendra's own code where inputs steer the branches: the state reader and its
# gate, the scan-path text, the processor's logic. Loops over samples and cells, and the
# framework's character-by-character text handling, compare at every step and would
# spend most of every input there; the words the XML parser looks for come from the
# dictionary fuzz/state.dict instead.
set(tendra_untraced_sources
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/processor/EffectChain.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/processor/ParameterRamps.cpp")
file(GLOB tendra_untraced_own CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/dsp/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/Source/field/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/midi/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/Source/editor/*.cpp")
file(GLOB tendra_untraced_juce "${JUCE_MODULES_DIR}/juce_audio_*/*.cpp" "${JUCE_MODULES_DIR}/juce_audio_*/*/*.cpp"
    "${JUCE_MODULES_DIR}/juce_graphics/*.cpp" "${JUCE_MODULES_DIR}/juce_gui_*/*.cpp" "${JUCE_MODULES_DIR}/juce_events/*.cpp"
    "${JUCE_MODULES_DIR}/juce_dsp/*.cpp" "${JUCE_MODULES_DIR}/juce_core/*.cpp" "${JUCE_MODULES_DIR}/juce_data_structures/*.cpp")
set_property(SOURCE ${tendra_untraced_sources} ${tendra_untraced_own} ${tendra_untraced_juce}
    APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

# One executable per line of fuzz/targets.txt, all from FuzzTarget.cpp, each running
# its own row of tests/support/FuzzTargets.h.
file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/targets.txt" tendra_fuzz_lines REGEX "^[A-Za-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/targets.txt")

foreach(line IN LISTS tendra_fuzz_lines)
    string(REGEX REPLACE " .*" "" target "${line}")
    add_executable(${target} fuzz/FuzzTarget.cpp)
    target_compile_definitions(${target} PRIVATE TENDRA_FUZZ_TARGET="${target}")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    tendra_link_core(${target})
    tendra_warn_target(${target})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    tendra_ccache_hashes(${target} "${tendra_ignorelist}:${tendra_sanitize_ignorelist}")
    list(APPEND tendra_fuzz_targets ${target})
endforeach()

add_custom_target(TendraFuzzers DEPENDS ${tendra_fuzz_targets})

add_executable(WriteStateCorpus fuzz/WriteStateCorpus.cpp)
target_include_directories(WriteStateCorpus PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(WriteStateCorpus)
tendra_warn_target(WriteStateCorpus)
