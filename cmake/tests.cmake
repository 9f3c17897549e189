# The unit tests, the helper programs of the terminal tests and every
# whole-program script; new files are picked up by the globs.
enable_testing()
find_package(GTest REQUIRED)
file(GLOB_RECURSE RAVN_TESTS_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
# tests/windows/ runs under Wine (cmake/windows_tests.cmake).
list(FILTER RAVN_TESTS_SOURCES EXCLUDE REGEX "/tests/windows/")
file(GLOB RAVN_TEST_SUPPORT CONFIGURE_DEPENDS tests/support/*.cpp)
add_executable(ravn_tests ${RAVN_TESTS_SOURCES} ${RAVN_TEST_SUPPORT})
target_include_directories(ravn_tests PRIVATE tests)
target_link_libraries(ravn_tests PRIVATE ravn_headless GTest::gtest GTest::gtest_main)
target_compile_definitions(ravn_tests PRIVATE
  RAVN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RAVN_BINARY_DIR="${CMAKE_BINARY_DIR}")
include(GoogleTest)
gtest_discover_tests(ravn_tests DISCOVERY_TIMEOUT 60)

# The shipped prefix list against Debian's country file and MASTER.SCP, where installed.
add_test(NAME tools.compare_prefix_list COMMAND bash ${CMAKE_SOURCE_DIR}/tools/compare-prefix-list.sh)
set_tests_properties(tools.compare_prefix_list PROPERTIES
  ENVIRONMENT BUILD_DIR=${CMAKE_BINARY_DIR} SKIP_RETURN_CODE 77)

# Helper programs that the terminal tests run inside tmux.
file(GLOB RAVN_TEST_PROGRAMS CONFIGURE_DEPENDS tests/e2e/*_prog.cpp)
foreach(prog ${RAVN_TEST_PROGRAMS})
  get_filename_component(name ${prog} NAME_WE)
  add_executable(${name} ${prog})
  target_link_libraries(${name} PRIVATE ravn)
endforeach()

# Whole-program tests in tmux: one shell script each.
file(GLOB RAVN_TMUX_TESTS CONFIGURE_DEPENDS tests/e2e/*_test.sh)
foreach(script ${RAVN_TMUX_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME tmux.${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(tmux.${name} PROPERTIES TIMEOUT 300 RUN_SERIAL FALSE)
endforeach()

# Build, install and package checks, one shell script each. The install,
# make run and package tests work in the release tree that packaging.run_build_test makes
# (one at a time); all of them build their own, so the sanitizer build
# leaves them out.
if(NOT RAVN_SANITIZE)
  file(GLOB RAVN_PACKAGING_TESTS CONFIGURE_DEPENDS tests/packaging/*_test.sh)
  foreach(script ${RAVN_PACKAGING_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME packaging.${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(packaging.${name} PROPERTIES TIMEOUT 300)
  endforeach()
  set_tests_properties(packaging.run_build_test PROPERTIES
    FIXTURES_SETUP packaging_tree RESOURCE_LOCK packaging_tree)
  set_tests_properties(packaging.install_test packaging.deb_test packaging.make_run_test PROPERTIES
    FIXTURES_REQUIRED packaging_tree RESOURCE_LOCK packaging_tree)
endif()

# Every include of src/ against the layer table of docs/developing.md.
add_test(NAME tools.check_layers COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/check_layers_test.sh ${CMAKE_SOURCE_DIR})
