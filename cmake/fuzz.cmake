# The fuzz targets of `make fuzz`: libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, the program's library built with the same
# instrumentation. They need clang, and no test library.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
target_compile_options(ravn PUBLIC -fsanitize=fuzzer-no-link,address,undefined
                       -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
target_link_options(ravn PUBLIC -fsanitize=address,undefined)

# The headless runs of the tests' own harness drive the whole program.
add_library(ravn_fuzz_support STATIC fuzz/fuzz_contest.cpp tests/support/harness.cpp)
target_include_directories(ravn_fuzz_support PUBLIC fuzz tests)
target_link_libraries(ravn_fuzz_support PUBLIC ravn_headless)

file(GLOB RAVN_FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
set(RAVN_FUZZERS)
foreach(source ${RAVN_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ravn_fuzz_support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  list(APPEND RAVN_FUZZERS ${name})
endforeach()
add_custom_target(fuzzers DEPENDS ${RAVN_FUZZERS})
