find_package(benchmark REQUIRED)

add_executable(TendraBenchmarks
    bench/FieldBench.cpp
    bench/ProcessorBench.cpp)

target_include_directories(TendraBenchmarks PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(TendraBenchmarks)
target_link_libraries(TendraBenchmarks PRIVATE benchmark::benchmark benchmark::benchmark_main)
