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
# (and misses ccache) although its path stays the same.
file(MD5 "${tendra_ignorelist}" tendra_ignorelist_md5)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tendra_ignorelist}")
target_compile_options(TendraCore PUBLIC ${tendra_sanitizers} -fsanitize=fuzzer-no-link
    "-fsanitize-coverage-ignorelist=${tendra_ignorelist}" -DTENDRA_COVERAGE_IGNORELIST_MD5=${tendra_ignorelist_md5})
target_link_options(TendraCore PUBLIC -fsanitize=address,undefined)

add_executable(StateReaderFuzz fuzz/StateReaderFuzz.cpp)
target_include_directories(StateReaderFuzz PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(StateReaderFuzz)
tendra_warn_target(StateReaderFuzz)
target_link_options(StateReaderFuzz PRIVATE -fsanitize=fuzzer)

add_executable(StateTextFuzz fuzz/StateTextFuzz.cpp)
tendra_link_core(StateTextFuzz)
tendra_warn_target(StateTextFuzz)
target_link_options(StateTextFuzz PRIVATE -fsanitize=fuzzer)

add_executable(ScanPathTextFuzz fuzz/ScanPathTextFuzz.cpp)
target_include_directories(ScanPathTextFuzz PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(ScanPathTextFuzz)
tendra_warn_target(ScanPathTextFuzz)
target_link_options(ScanPathTextFuzz PRIVATE -fsanitize=fuzzer)

add_executable(HostSequenceFuzz fuzz/HostSequenceFuzz.cpp)
target_include_directories(HostSequenceFuzz PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(HostSequenceFuzz)
tendra_warn_target(HostSequenceFuzz)
target_link_options(HostSequenceFuzz PRIVATE -fsanitize=fuzzer)

add_executable(WriteStateCorpus fuzz/WriteStateCorpus.cpp)
target_include_directories(WriteStateCorpus PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(WriteStateCorpus)
tendra_warn_target(WriteStateCorpus)
