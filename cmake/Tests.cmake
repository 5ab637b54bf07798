find_package(GTest REQUIRED)
include(GoogleTest)

# tests/ mirrors Source/: every *Test.cpp is part of the one test executable.
file(GLOB_RECURSE tendra_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp")
add_executable(TendraTests
    tests/support/TestMain.cpp
    tests/support/AllocationCounter.cpp
    ${tendra_tests})

target_include_directories(TendraTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(TendraTests)
tendra_warn_target(TendraTests)
target_link_libraries(TendraTests PRIVATE GTest::gtest TendraTurtleFix TendraRender)

gtest_discover_tests(TendraTests DISCOVERY_TIMEOUT 60)

# The state reader's fuzz corpus and crash reproducers are replayed by the tests.
target_compile_definitions(TendraTests PRIVATE TENDRA_FUZZ_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz")

# Saved states as earlier versions wrote them, each with the fingerprint of its sound
# (tests/state/saved-states, SavedStates.*). write-saved-states adds states (never
# rewrites one); write-fingerprints, through scripts/fingerprints.sh, writes every
# fingerprint again when the sound changes on purpose.
set(tendra_saved_states "${CMAKE_CURRENT_SOURCE_DIR}/tests/state/saved-states")
target_compile_definitions(TendraTests PRIVATE TENDRA_SAVED_STATES_DIR="${tendra_saved_states}")

foreach(tool write-saved-states:SavedStatesWriter write-fingerprints:FingerprintWriter)
    string(REPLACE ":" ";" parts "${tool}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    add_executable(${name} tests/state/${file}.cpp)
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_compile_definitions(${name} PRIVATE TENDRA_SAVED_STATES_DIR="${tendra_saved_states}")
    tendra_link_core(${name})
    tendra_warn_target(${name})
endforeach()

# Pictures the rendering tests leave behind for a person to look at.
target_compile_definitions(TendraTests PRIVATE TENDRA_ARTEFACT_DIR="${CMAKE_BINARY_DIR}/artefacts")

# The shipped artefacts, beyond the library the unit tests link.
add_test(NAME PluginBundles
    COMMAND ${CMAKE_COMMAND} -DARTEFACTS=$<TARGET_FILE_DIR:TendraCore>
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckBundles.cmake")

add_test(NAME StandaloneWithoutDisplaySaysSo
    COMMAND env -u DISPLAY $<TARGET_FILE:TendraCore_Standalone>)
set_tests_properties(StandaloneWithoutDisplaySaysSo PROPERTIES
    PASS_REGULAR_EXPRESSION "needs a display.*xvfb-run")

# A second build with nothing changed, after CMake ran again, does no work. It builds
# and configures this folder, so it runs alone.
if(CMAKE_GENERATOR MATCHES "Ninja")
    add_test(NAME RebuildWithNothingChangedDoesNoWork
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckRebuild.cmake")
    set_tests_properties(RebuildWithNothingChangedDoesNoWork PROPERTIES RUN_SERIAL TRUE TIMEOUT 1800)
endif()

# Subsystem folders stand alone: none includes the processor or the editor.
add_test(NAME SubsystemsIncludeNoProcessorOrEditor
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/Source
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckLayering.cmake")
# The processor's reset for fuzzing is the fuzz harness's alone.
add_test(NAME OnlyTheFuzzHarnessResetsTheProcessor
    COMMAND ${CMAKE_COMMAND} -DREPO_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckFuzzReset.cmake")
include(HostTests)

# tendra-render as a process: exit statuses, stderr, the progress bar on a terminal only.
add_test(NAME RenderCommandLine
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/tools/render/render-cli.sh" $<TARGET_FILE:tendra-render>)

# The README's install and uninstall lines, into an empty home folder.
add_test(NAME InstallAndUninstall
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/install-check.sh" "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")

# The Debian package built from these artefacts, unpacked and checked (label package:
# ctest -L package).
add_test(NAME DebianPackage
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package-check.sh"
            "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}" $<TARGET_FILE:TendraHostCheck>
            "${TENDRA_RELEASE_DATE}" "${TENDRA_MAINTAINER}")
set_tests_properties(DebianPackage PROPERTIES TIMEOUT 300 LABELS package)
