find_package(benchmark REQUIRED)

file(GLOB tendra_benchmarks CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*Bench.cpp")
add_executable(TendraBenchmarks ${tendra_benchmarks})

target_include_directories(TendraBenchmarks PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
tendra_link_core(TendraBenchmarks)
tendra_warn_target(TendraBenchmarks)
target_link_libraries(TendraBenchmarks PRIVATE benchmark::benchmark benchmark::benchmark_main)
