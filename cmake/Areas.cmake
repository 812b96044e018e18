# SPDX-License-Identifier: GPL-3.0-or-later
# Adds each named folder that exists and has a CMakeLists.txt, so that a folder
# joins the build when it is filled, with no edit elsewhere.
function(gumleaf_add_areas)
  foreach(area IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
      add_subdirectory(${area})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt.
function(gumleaf_add_subfolders)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest, one test per case, with
# labels to choose by (ctest -L/-LE): unit by default, e2e for the real
# program driven from outside, install for an installed copy; realtime for
# tests that drive a real X display or measure real time (they take turns on
# one lock, so that their timings don't suffer from each other on a small
# machine, and the package build leaves them out); slow for cases of many
# seconds: all of them (SLOW) or those whose names match SLOW_CASES. SDL links the driver table with the SDL driver; without it the
# test has the headless driver alone and links no SDL.
# Every test runs inside the check that the suite leaves nothing in /tmp.
function(gumleaf_add_test name)
  cmake_parse_arguments(T "REAL_TIME;E2E;INSTALL;SLOW;SDL" "SLOW_CASES" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  set(pch gumleaf_test_pch_outside)
  if(T_E2E)
    set(labels e2e)
  elseif(T_INSTALL)
    set(labels install)
  else()
    set(labels unit)
    set(pch gumleaf_test_pch)
  endif()
  if(T_REAL_TIME)
    list(APPEND labels realtime)
    list(APPEND T_PROPERTIES RESOURCE_LOCK real-time)
  endif()
  if(T_SLOW)
    list(APPEND labels slow)
  endif()
  list(APPEND T_PROPERTIES FIXTURES_REQUIRED gumleaf_leftovers)
  if(T_SDL)
    set(drivers gumleaf_drivers)
  else()
    set(drivers gumleaf_headless_drivers)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${GUMLEAF_WARNINGS})
  target_compile_definitions(${name} PRIVATE ${GUMLEAF_TEST_DEFINITIONS})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${drivers} GTest::gtest gumleaf_test_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
  # Labels are a list, which gtest_discover_tests' properties would split into
  # words: they are set on the cases it found, from a file read after its own.
  set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  set(slow_labels ${labels})
  list(APPEND slow_labels slow)
  list(REMOVE_DUPLICATES slow_labels)
  file(WRITE ${label_file} "foreach(test IN LISTS ${name}_TESTS)\n"
                           "  set(labels \"${labels}\")\n"
                           "  if(NOT \"${T_SLOW_CASES}\" STREQUAL \"\" AND test MATCHES \"${T_SLOW_CASES}\")\n"
                           "    set(labels \"${slow_labels}\")\n"
                           "  endif()\n"
                           "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"\${labels}\")\n"
                           "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
endfunction()
