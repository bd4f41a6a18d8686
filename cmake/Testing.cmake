# GoogleTest from Debian's googletest sources, built with the build's own compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

set(CMAKE_SKIP_TEST_ALL_DEPENDENCY OFF)

# lumetra_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK ...])
# A GoogleTest program whose cases are listed at ctest time (through Wine for Windows builds,
# so building never needs Wine). Tests that use the desktop (windows in front, the mouse) or a
# named system object take a RESOURCE_LOCK, so ctest runs them one at a time. Every table of cases
# names its cases (testing/CaseName.h), so the test names carry those names and not the printed
# values (NO_PRETTY_VALUES), which for a structure are its raw bytes.
function(lumetra_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} lumetra::case_names GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  lumetra_warnings(${name})
  set(properties TIMEOUT 240)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ${properties})
endfunction()
