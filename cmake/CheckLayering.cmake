# Fails when a subsystem folder includes the processor or the editor: those two
# tie the subsystems together, and nothing below them may depend on them.
# Run by CTest: cmake -DSOURCE_DIR=<repo>/Source -P CheckLayering.cmake
set(offences "")

foreach(folder field modulation dsp state presets midi)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")

    foreach(file ${files})
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](processor|editor)/|PluginProcessor\\.h|PluginEditor\\.h")

        foreach(line ${lines})
            string(APPEND offences "\n  ${file}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(offences)
    message(FATAL_ERROR "subsystem folders include the processor or the editor:${offences}")
endif()

message(STATUS "no subsystem folder includes the processor or the editor")
