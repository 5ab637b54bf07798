find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(TendraTests
    tests/support/TestMain.cpp
    tests/support/AllocationCounter.cpp
    tests/support/AllocationCounterTest.cpp
    tests/field/ReactionDiffusionTest.cpp
    tests/state/ParameterLayoutTest.cpp
    tests/ProcessorFrameTest.cpp)

target_include_directories(TendraTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(TendraTests)
target_link_libraries(TendraTests PRIVATE GTest::gtest)

gtest_discover_tests(TendraTests DISCOVERY_TIMEOUT 60)
