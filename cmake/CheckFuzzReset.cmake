# Fails when anything but the fuzz harness can reach the processor's reset for fuzzing:
# resetForFuzzing is private, FuzzProcessor (tests/support/FuzzProcessor.h) is its one
# friend, and neither name may appear in the plug-in's code or its tools beyond the
# declaration and the reset itself.
# Run by CTest: cmake -DREPO_DIR=<repo> -P CheckFuzzReset.cmake
cmake_policy(SET CMP0057 NEW)
set(offences "")
set(allowed
    "${REPO_DIR}/Source/processor/PluginProcessor.h"
    "${REPO_DIR}/Source/processor/FuzzReset.cpp"
    "${REPO_DIR}/tests/support/FuzzProcessor.h")

file(GLOB_RECURSE files "${REPO_DIR}/Source/*.h" "${REPO_DIR}/Source/*.cpp" "${REPO_DIR}/tools/*.h"
     "${REPO_DIR}/tools/*.cpp" "${REPO_DIR}/tests/*.h" "${REPO_DIR}/tests/*.cpp" "${REPO_DIR}/bench/*.cpp")

foreach(file ${files})
    if(file IN_LIST allowed)
        continue()
    endif()

    file(STRINGS "${file}" lines REGEX "resetForFuzzing")
    foreach(line ${lines})
        string(APPEND offences "\n  ${file}: ${line}")
    endforeach()

    if(file MATCHES "^${REPO_DIR}/(Source|tools)/")
        file(STRINGS "${file}" lines REGEX "FuzzProcessor")
        foreach(line ${lines})
            string(APPEND offences "\n  ${file}: ${line}")
        endforeach()
    endif()
endforeach()

file(STRINGS "${REPO_DIR}/Source/processor/PluginProcessor.h" friends REGEX "^[ \t]*friend ")
foreach(friend ${friends})
    if(NOT friend MATCHES "friend class (QuietGestures|PatchAction|FuzzProcessor);")
        string(APPEND offences "\n  a new friend of the processor, which could reach it too: ${friend}")
    endif()
endforeach()

if(offences)
    message(FATAL_ERROR "the reset for fuzzing is reached from elsewhere:${offences}")
endif()

message(STATUS "only the fuzz harness reaches the reset for fuzzing")
