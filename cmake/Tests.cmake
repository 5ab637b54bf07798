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
target_link_libraries(TendraTests PRIVATE GTest::gtest)

gtest_discover_tests(TendraTests DISCOVERY_TIMEOUT 60)

# The state reader's fuzz corpus and crash reproducers are replayed by the tests.
target_compile_definitions(TendraTests PRIVATE TENDRA_FUZZ_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz")
