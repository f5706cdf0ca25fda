# One place for compiler warnings, sanitizers and the test helper.

# GCC 12 at -O3 (the Release build) warns -Wrestrict inside libstdc++'s own
# char_traits.h when it inlines std::string's replace and concatenation
# (GCC bug 105329, mended in GCC 13): the overlap it reports cannot happen.
# Only that compiler at that optimisation level loses -Wrestrict: the release
# build and the ci build, which compiles at the release build's optimisation
# (with debug information) so that warnings are errors in the very build
# scripts/run.sh makes; the debug and sanitizer builds keep it.
set(TOROXA_GCC12_RELEASE
  "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>")

add_library(toroxa_warnings INTERFACE)
target_compile_options(toroxa_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough -Wmisleading-indentation
  $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wlogical-op>
  $<${TOROXA_GCC12_RELEASE}:-Wno-restrict>
  $<$<BOOL:${TOROXA_WERROR}>:-Werror>)

add_library(toroxa_options INTERFACE)
target_include_directories(toroxa_options INTERFACE ${PROJECT_SOURCE_DIR})
if(TOROXA_SANITIZE)
  target_compile_options(toroxa_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(toroxa_options INTERFACE -fsanitize=address,undefined)
endif()
if(TOROXA_FUZZ)
  # Every library carries the fuzzer's coverage marks; only the fuzz
  # programs link libFuzzer's main (see fuzz/).
  target_compile_options(toroxa_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(toroxa_options INTERFACE -fsanitize=address,undefined)
endif()

# The wx half (ports/wx, res, controls, the screens' views, app/gui, the
# GUI tests) takes the same strict set: wxWidgets' own headers come in as
# system includes (toroxa_wx in ToroxaWx.cmake), so only the project's code
# is held to it.
add_library(toroxa_wx_warnings INTERFACE)
target_link_libraries(toroxa_wx_warnings INTERFACE toroxa_warnings)

# toroxa_library(<name> SOURCES ... [DEPS ...])
# A static GUI-free library with the strict warning set.
function(toroxa_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC toroxa_options ${ARG_DEPS} PRIVATE toroxa_warnings)
endfunction()

# toroxa_tests_subdirectory(<folder>): a folder of tests, added only when the
# tests are built (TOROXA_BUILD_TESTS), so that a build without them needs
# neither GoogleTest nor the test programs' targets.
function(toroxa_tests_subdirectory folder)
  if(TOROXA_BUILD_TESTS)
    add_subdirectory(${folder})
  endif()
endfunction()

# toroxa_test(<name> LABELS <l>... SOURCES <s>... [DEPS <d>...] [PROPERTIES <k v>...])
# A GoogleTest program registered with ctest through gtest_discover_tests.
function(toroxa_test name)
  if(NOT TOROXA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock toroxa_options toroxa_warnings)
  set(props LABELS "${ARG_LABELS}")
  if(ARG_PROPERTIES)
    list(APPEND props ${ARG_PROPERTIES})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# toroxa_driver_tests(<name> SOURCES <s>... [DEPS <d>...] [DEFINITIONS <def>...]
#                     [DEPENDS <target>...])
# One test program per catalogue driver from the same sources: <name>_sqlite_test
# on SQLite files (label odbc) and <name>_pg_test on the PostgreSQL data source
# named by TOROXA_TEST_PG_DSN (label pg; the pg runs share one database, so
# they never run at the same time). Each is compiled with TOROXA_TEST_DRIVER
# naming its driver (toroxa::test::Driver), the definitions given, and built
# after the targets DEPENDS names.
function(toroxa_driver_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;DEFINITIONS;DEPENDS" ${ARGN})
  toroxa_test(${name}_sqlite_test LABELS odbc SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  toroxa_test(${name}_pg_test LABELS pg SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} PROPERTIES RESOURCE_LOCK pg)
  foreach(driver SQLite PostgreSQL)
    set(target ${name}_sqlite_test)
    if(driver STREQUAL "PostgreSQL")
      set(target ${name}_pg_test)
    endif()
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS}
        TOROXA_TEST_DRIVER=toroxa::test::Driver::${driver})
      if(ARG_DEPENDS)
        add_dependencies(${target} ${ARG_DEPENDS})
      endif()
    endif()
  endforeach()
endfunction()

# toroxa_gui_tests(TESTS <test>... [TIMEOUT <seconds>])
# GUI test programs: labelled gui, run one at a time (they share one X
# server), exit code 77 when there is no display. The sanitizer build runs
# them several times slower, so there the time limit grows by
# TOROXA_TEST_TIME_SCALE, and the programs' own waits and watchdogs grow
# by the environment variable of that name.
if(TOROXA_SANITIZE)
  set(TOROXA_TEST_TIME_SCALE 5)
else()
  set(TOROXA_TEST_TIME_SCALE 1)
endif()
function(toroxa_gui_tests)
  cmake_parse_arguments(ARG "" "TIMEOUT" "TESTS" ${ARGN})
  set_tests_properties(${ARG_TESTS} PROPERTIES
    LABELS gui
    RUN_SERIAL TRUE
    SKIP_RETURN_CODE 77
    ENVIRONMENT "NO_AT_BRIDGE=1;TOROXA_TEST_TIME_SCALE=${TOROXA_TEST_TIME_SCALE}")
  # TIMEOUT is the walk's time on an idle machine. A walk's waits grow with
  # the machine's load (its watchdog ends a hung step), so the test's own
  # limit leaves room for a machine eight times busier than its cores.
  if(ARG_TIMEOUT)
    math(EXPR timeout "${ARG_TIMEOUT} * ${TOROXA_TEST_TIME_SCALE} * 8")
    set_tests_properties(${ARG_TESTS} PROPERTIES TIMEOUT ${timeout})
  endif()
endfunction()
