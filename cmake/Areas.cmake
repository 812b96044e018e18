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

# A GoogleTest executable registered with CTest, one test per case. REAL_TIME
# marks tests that drive a real X display or measure real time: they take
# turns, so that their timings don't suffer from each other on a small machine,
# and carry the label real-time (the package build leaves them out).
# Every test runs inside the check that the suite leaves nothing in /tmp.
function(gumleaf_add_test name)
  cmake_parse_arguments(T "REAL_TIME" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(T_REAL_TIME)
    list(APPEND T_PROPERTIES RESOURCE_LOCK real-time LABELS real-time)
  endif()
  list(APPEND T_PROPERTIES FIXTURES_REQUIRED gumleaf_leftovers)
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${GUMLEAF_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest gumleaf_test_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
endfunction()
