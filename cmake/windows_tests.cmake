# The Windows tests, run under Wine: the unit tests that need no terminal,
# cross-built against googletest from Debian's source, and the .exe in tmux.
# One Wine prefix per test run, made by the first test and removed by the last.
enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The POSIX-only tests: the terminal back end, the POSIX files' own rules
# (FIFOs, links, modes) and the converter tool, which is not built here.
# Windows' own file rules are tests/windows/files_windows_test.cpp.
file(GLOB_RECURSE RAVN_TESTS_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
list(FILTER RAVN_TESTS_SOURCES EXCLUDE REGEX
  "/tests/(posix/|tools/|platform/files_test|log/contest_files_test|scoring/known_calls_test)")
file(GLOB RAVN_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(ravn_tests ${RAVN_TESTS_SOURCES} ${RAVN_TEST_SUPPORT})
target_include_directories(ravn_tests PRIVATE tests)
target_link_libraries(ravn_tests PRIVATE ravn_headless gtest gtest_main)
target_link_options(ravn_tests PRIVATE -static)
# Wine sees the source tree on its drive Z:.
target_compile_definitions(ravn_tests PRIVATE
  RAVN_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}" RAVN_BINARY_DIR="Z:${CMAKE_BINARY_DIR}")

set(RAVN_WINE_PREFIX_FILE ${CMAKE_BINARY_DIR}/wine-prefix)
add_test(NAME windows.wine_prefix_make
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/wine_prefix.sh make ${RAVN_WINE_PREFIX_FILE})
add_test(NAME windows.wine_prefix_remove
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/wine_prefix.sh remove ${RAVN_WINE_PREFIX_FILE})
set_tests_properties(windows.wine_prefix_make PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(windows.wine_prefix_remove PROPERTIES FIXTURES_CLEANUP wine)

file(GLOB RAVN_WINE_TESTS CONFIGURE_DEPENDS tests/windows/*_test.sh)
set(RAVN_WINE_E2E)
foreach(script ${RAVN_WINE_TESTS})
  get_filename_component(name ${script} NAME_WE)
  list(APPEND RAVN_WINE_E2E windows.${name})
  add_test(NAME windows.${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(windows.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT RAVN_WINE_PREFIX_FILE=${RAVN_WINE_PREFIX_FILE})
endforeach()

# In shards run side by side: the fault sweeps run the program thousands of
# times, and every file call under Wine is slow. They start once the tmux
# tests are done, whose waits would not survive the Wine server they keep busy.
set(RAVN_WINE_SHARDS 6)
math(EXPR last_shard "${RAVN_WINE_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  set(shard_environment RAVN_WINE_PREFIX_FILE=${RAVN_WINE_PREFIX_FILE} GTEST_TOTAL_SHARDS=${RAVN_WINE_SHARDS}
      GTEST_SHARD_INDEX=${shard})
  add_test(NAME windows.unit_tests_${shard} COMMAND ravn_tests)
  set_tests_properties(windows.unit_tests_${shard} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900 SKIP_RETURN_CODE 77
    DEPENDS "${RAVN_WINE_E2E}"
    ENVIRONMENT "${shard_environment}")
endforeach()
