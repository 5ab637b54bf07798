# A rebuild with nothing changed does no work, also after CMake has run again (as
# scripts/setup.sh does before every build): nothing is generated anew, compiled or
# linked. The first build only brings the folder up to date.
# Run by CTest: cmake -DSOURCE_DIR=<dir> -DBUILD_DIR=<dir> -P CheckRebuild.cmake
function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${out}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

run("the build" "${CMAKE_COMMAND}" --build "${BUILD_DIR}")
run("CMake" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}")

string(TIMESTAMP started "%s")
run("the rebuild" "${CMAKE_COMMAND}" --build "${BUILD_DIR}")
string(TIMESTAMP finished "%s")
message("${output}")
math(EXPR seconds "${finished} - ${started}")
message("the rebuild took ${seconds} s")

if(NOT output MATCHES "ninja: no work to do")
    message(FATAL_ERROR "a rebuild with nothing changed did work")
endif()
