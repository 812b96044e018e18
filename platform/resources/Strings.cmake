# SPDX-License-Identifier: GPL-3.0-or-later
# gumleaf_string_table(OUTPUT <source> (REGISTER | FUNCTION <name> HEADER <declaring header>) RC <file>...
#                      HEADERS <file>...)
#
# Turns STRINGTABLEs (.rc files, their ids in HEADERS) and the catalogue of
# every language of po/LINGUAS into one C++ source: the neutral texts and one
# table per language. Each catalogue is checked by msgfmt on the way.
find_program(GUMLEAF_MSGFMT msgfmt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(GUMLEAF_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "The Python the build runs its scripts with")
set(GUMLEAF_STRING_TABLE_SCRIPT ${CMAKE_SOURCE_DIR}/tools/strings/string_table.py
    CACHE INTERNAL "Script that turns STRINGTABLEs and catalogues into C++")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS GUMLEAF_LINGUAS REGEX "^[^#]")
set(GUMLEAF_LINGUAS ${GUMLEAF_LINGUAS} CACHE INTERNAL "The languages the album ships")

function(gumleaf_string_table)
  cmake_parse_arguments(S "REGISTER" "OUTPUT;FUNCTION;HEADER" "RC;HEADERS" ${ARGN})
  set(catalogues)
  set(mos)
  foreach(language IN LISTS GUMLEAF_LINGUAS)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/po/${language}.mo)
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/po
      COMMAND ${GUMLEAF_MSGFMT} --check -o ${mo} ${CMAKE_SOURCE_DIR}/po/${language}.po
      DEPENDS ${CMAKE_SOURCE_DIR}/po/${language}.po
      COMMENT "Compiling the ${language} catalogue"
      VERBATIM)
    list(APPEND mos ${mo})
    list(APPEND catalogues ${language}=${mo})
  endforeach()
  if(S_REGISTER)
    set(mode --register)
  else()
    set(mode --function ${S_FUNCTION} ${S_HEADER})
  endif()
  add_custom_command(
    OUTPUT ${S_OUTPUT}
    COMMAND ${GUMLEAF_PYTHON} ${GUMLEAF_STRING_TABLE_SCRIPT} source ${S_OUTPUT} ${mode} ${S_RC} ${catalogues}
    DEPENDS ${S_RC} ${S_HEADERS} ${mos} ${GUMLEAF_STRING_TABLE_SCRIPT}
    COMMENT "Making the string table ${S_OUTPUT}"
    VERBATIM)
endfunction()
