# The layer check: a build step per checked library that refuses an include
# of a layer the library may not use (CheckLayers.cmake does the checking).
include_guard(GLOBAL)

# tellmar_check_layer(target LAYER name [WATCH prefix] ALLOW prefixes... [DENY prefixes...] [FILES files...])
# Checks every .h and .cpp under the current folder (or only FILES) before
# `target` builds: of the includes that start with WATCH (every include in
# quotes when WATCH is not given), each must name a header under one of the
# ALLOW prefixes and under none of the DENY prefixes.
function(tellmar_check_layer target)
  cmake_parse_arguments(ARG "" "LAYER;WATCH" "ALLOW;DENY;FILES" ${ARGN})
  if(ARG_FILES)
    set(files ${ARG_FILES})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers.checked)
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  # Lists cross the command line with '|' between their items.
  string(REPLACE ";" "|" allow "${ARG_ALLOW}")
  string(REPLACE ";" "|" deny "${ARG_DENY}")
  string(REPLACE ";" "|" checked "${files}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${ARG_LAYER}" "-DWATCH=${ARG_WATCH}" "-DALLOW=${allow}" "-DDENY=${deny}"
            "-DFILES=${checked}" -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking what ${ARG_LAYER} includes"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()

# tellmar_platform_roots(var): the include roots of the platform's libraries
# (base/, com/, ...), which every layer above the platform may use.
function(tellmar_platform_roots var)
  file(GLOB includes LIST_DIRECTORIES true CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/platform/*/include/* ${CMAKE_SOURCE_DIR}/platform/*/*/include/*)
  set(roots)
  foreach(dir IN LISTS includes)
    get_filename_component(root ${dir} NAME)
    list(APPEND roots ${root}/)
  endforeach()
  list(REMOVE_DUPLICATES roots)
  set(${var} ${roots} PARENT_SCOPE)
endfunction()
