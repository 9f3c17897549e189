# The benchmarks share the headless console of the tests.
find_package(benchmark REQUIRED)
file(GLOB RAVN_BENCHES CONFIGURE_DEPENDS bench/*.cpp)
file(GLOB RAVN_BENCH_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(ravn_bench ${RAVN_BENCHES} ${RAVN_BENCH_SUPPORT})
target_include_directories(ravn_bench PRIVATE tests)
target_link_libraries(ravn_bench PRIVATE ravn benchmark::benchmark benchmark::benchmark_main)
