# The benchmarks share the headless console of the tests. Cross-built for
# Windows, only the floor of the Windows part (make bench runs it under Wine).
if(WIN32)
  add_executable(console_floor bench/program/console_floor.cpp)
  target_link_options(console_floor PRIVATE -static)
  return()
endif()
find_package(benchmark REQUIRED)
file(GLOB RAVN_BENCHES CONFIGURE_DEPENDS bench/*.cpp)
file(GLOB RAVN_BENCH_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(ravn_bench ${RAVN_BENCHES} ${RAVN_BENCH_SUPPORT})
target_include_directories(ravn_bench PRIVATE tests ${CMAKE_SOURCE_DIR})
target_link_libraries(ravn_bench PRIVATE ravn_headless benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(ravn_bench PRIVATE RAVN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# A program bench: the real binary (or ravnlog.exe) in a pty, fed the keys of
# a contest on a log the benchmark writes.
function(ravn_program_bench name source)
  add_executable(${name} ${source} bench/program/pty_program.cpp bench/contest_log.cpp ${RAVN_BENCH_SUPPORT})
  target_include_directories(${name} PRIVATE tests ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ravn_headless util)
  target_compile_definitions(${name} PRIVATE
    RAVN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RAVN_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# The whole program in a pty, beside a floor that only echoes its keys and a
# bare ncursesw program, the yardsticks of its keys and of its start-up.
add_executable(bare_ncurses bench/program/bare_ncurses.cpp)
target_link_libraries(bare_ncurses PRIVATE ${CURSES_LIBRARIES})
add_executable(echo_floor bench/program/echo_floor.cpp)
ravn_program_bench(ravn_program_bench bench/program/whole_program.cpp)
add_dependencies(ravn_program_bench ravnlog bare_ncurses echo_floor)

# ravnlog.exe and the Windows floor (console_floor.exe), each under Wine.
ravn_program_bench(ravn_wine_bench bench/program/wine_keys.cpp)

# The user instructions of a key of the real binary, counted by callgrind.
ravn_program_bench(ravn_key_instructions bench/program/key_instructions.cpp)
add_dependencies(ravn_key_instructions ravnlog)
