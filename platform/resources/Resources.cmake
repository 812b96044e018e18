# SPDX-License-Identifier: GPL-3.0-or-later
# gumleaf_embed_resources(TARGET <exe> MANIFEST <file> DIR <folder> [DEPENDS <targets>...])
#
# Compiles the files a resource manifest names into <exe>, with a static
# initialiser that registers them with the layer's resource table. Manifest
# lines are "TYPE NAME FILE" (FILE relative to DIR); a line starting with '#'
# is a comment, and so is anything after the third field that starts with '#'.
# The files may be made at build time by the DEPENDS targets; the table is
# regenerated whenever the manifest or one of the files changes.
set(GUMLEAF_RESOURCE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake
    CACHE INTERNAL "Script that turns a resource manifest into a C++ source")

function(gumleaf_embed_resources)
  cmake_parse_arguments(R "" "TARGET;MANIFEST;DIR" "DEPENDS" ${ARGN})
  if(NOT R_TARGET OR NOT R_MANIFEST OR NOT R_DIR)
    message(FATAL_ERROR "gumleaf_embed_resources needs TARGET, MANIFEST and DIR")
  endif()
  get_filename_component(manifest ${R_MANIFEST} ABSOLUTE)
  get_filename_component(dir ${R_DIR} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_resources.cpp)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}_resources.d)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DDIR=${dir} -DOUTPUT=${output} -DDEPFILE=${depfile}
            -DPREFIX=${R_TARGET} -P ${GUMLEAF_RESOURCE_GENERATOR}
    DEPENDS ${manifest} ${GUMLEAF_RESOURCE_GENERATOR} ${R_DEPENDS}
    DEPFILE ${depfile}
    COMMENT "Embedding the resources of ${R_TARGET}"
    VERBATIM)
  target_sources(${R_TARGET} PRIVATE ${output})
  if(R_DEPENDS)
    add_dependencies(${R_TARGET} ${R_DEPENDS})
  endif()
endfunction()
