# Real-host tests. tendra-host-check is a small host built on JUCE's own VST3 and LV2
# hosting (switched on for this target only, so JUCE compiles a second time here): it
# loads the built bundles as hosts do and runs one check per CTest case
# (tests/hosts/HostChecks.cpp). Debian's LV2 tools check the Turtle and run the LV2 in
# jalv. HOME points at an empty folder so that no installed copy in ~/.lv2 or ~/.vst3
# can stand in for the build's, and the user's settings (XDG_CONFIG_HOME) stay out.

juce_add_console_app(TendraHostCheck
    PRODUCT_NAME "tendra-host-check"
    VERSION ${PROJECT_VERSION})

target_sources(TendraHostCheck PRIVATE
    tests/hosts/HostCheckMain.cpp
    tests/hosts/HostChecks.cpp
    tests/hosts/Vst3FactoryInfo.cpp
    tests/hosts/BareDisplay.cpp
    tests/hosts/HeapCalls.cpp
    # The expected parameter table, straight from the plug-in's own definition.
    Source/state/ParameterLayout.cpp
    Source/modulation/TendraMod.cpp
    Source/modulation/ModulationSources.cpp)

target_include_directories(TendraHostCheck PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Source")
tendra_juce_as_system_headers(TendraHostCheck)
tendra_warn_sources(tests/hosts/HostCheckMain.cpp tests/hosts/HostChecks.cpp tests/hosts/Vst3FactoryInfo.cpp
                    tests/hosts/BareDisplay.cpp tests/hosts/HeapCalls.cpp)
# The VST3 SDK's headers are a system's too: only Tendra's own lines warn.
set_property(SOURCE tests/hosts/Vst3FactoryInfo.cpp APPEND PROPERTY
    COMPILE_OPTIONS -isystem "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
# The version hosts must show; on this one file, so that JUCE is not compiled again here.
set_property(SOURCE tests/hosts/HostChecks.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS "TENDRA_EXPECTED_VERSION=\"${PROJECT_VERSION}\"")

target_compile_definitions(TendraHostCheck PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0)

target_link_libraries(TendraHostCheck PRIVATE
    juce::juce_audio_processors
    juce::juce_gui_extra
    X11
    ${CMAKE_DL_LIBS}
    juce::juce_recommended_config_flags)

set(tendra_host_checks
    description state-round-trip switches-after-load process-44100 process-48000 process-96000
    non-finite-input midi-in-and-out parameters-while-processing rate-change-and-restore
    release-and-prepare-again host-bypass editor factory-info tail tail-changes-quietly restart-on-play
    midi-learn)

set(tendra_host_home "${CMAKE_CURRENT_BINARY_DIR}/host-check-home")
file(MAKE_DIRECTORY "${tendra_host_home}")
set(tendra_artefacts "$<TARGET_FILE_DIR:TendraCore>")

# The list above and the program's own list must agree, or a check would go untested.
add_test(NAME HostChecksAllRegistered
    COMMAND TendraHostCheck --expect-checks "${tendra_host_checks}")

foreach(format VST3 LV2)
    if(format STREQUAL "VST3")
        set(location "${tendra_artefacts}/VST3/Tendra.vst3")
    else()
        set(location "${tendra_artefacts}/LV2")
    endif()

    foreach(check ${tendra_host_checks})
        if((check STREQUAL "factory-info" OR check STREQUAL "tail") AND NOT format STREQUAL "VST3")
            continue()
        endif()

        set(command $<TARGET_FILE:TendraHostCheck> ${format} "${location}" ${check})

        if(check STREQUAL "editor")
            # The editor needs a display: a virtual one, started and stopped by xvfb-run.
            set(command xvfb-run -a -s "-screen 0 1280x1024x24" ${command})
        endif()

        add_test(NAME Host${format}.${check} COMMAND ${command})
        set_tests_properties(Host${format}.${check} PROPERTIES
            ENVIRONMENT "HOME=${tendra_host_home};XDG_CONFIG_HOME=${tendra_host_home}/config;XDG_DATA_HOME=${tendra_host_home}/data"
            TIMEOUT 180
            LABELS hosts)

        if(check STREQUAL "editor")
            # xvfb-run -a can hand the same display number to two runs started together.
            set_tests_properties(Host${format}.${check} PROPERTIES RESOURCE_LOCK virtual-display)
        endif()
    endforeach()
endforeach()

set(tendra_lv2_bundle "${tendra_artefacts}/LV2/Tendra.lv2")

add_test(NAME LV2Turtle.ChoiceScalePoints
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/hosts/lv2-scale-points.sh" "${tendra_lv2_bundle}")
add_test(NAME LV2Turtle.SchemaValidation
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/hosts/lv2-validate.sh" "${tendra_lv2_bundle}")
add_test(NAME LV2Turtle.AuthorAndLicence
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/hosts/lv2-metadata.sh" "${tendra_artefacts}/LV2" "${PROJECT_VERSION}")
add_test(NAME LV2Turtle.NoUnnamedPreset
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/hosts/lv2-presets.sh" "${tendra_artefacts}/LV2")
add_test(NAME LV2InJalv
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tests/hosts/jalv-run.sh" "${tendra_artefacts}/LV2")
set_tests_properties(LV2Turtle.ChoiceScalePoints LV2Turtle.SchemaValidation LV2Turtle.AuthorAndLicence
                     LV2Turtle.NoUnnamedPreset LV2InJalv
    PROPERTIES TIMEOUT 120 LABELS hosts)
