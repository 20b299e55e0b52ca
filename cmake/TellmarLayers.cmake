# The layer check: a build step per checked library that refuses an include
# of a layer the library may not use (CheckLayers.cmake does the checking).
include_guard(GLOBAL)

# tellmar_check_layer(target LAYER name [WATCH prefix] ALLOW prefixes...)
# Checks every .h and .cpp under the current folder before `target` builds:
# of the includes that start with WATCH (every include in quotes when WATCH
# is not given), each must name a header under one of the ALLOW prefixes.
function(tellmar_check_layer target)
  cmake_parse_arguments(ARG "" "LAYER;WATCH" "ALLOW" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers.checked)
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  # Lists cross the command line with '|' between their items.
  string(REPLACE ";" "|" allow "${ARG_ALLOW}")
  string(REPLACE ";" "|" checked "${files}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DLAYER=${ARG_LAYER}" "-DWATCH=${ARG_WATCH}" "-DALLOW=${allow}"
            "-DFILES=${checked}" -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} ${script}
    COMMENT "Checking what ${ARG_LAYER} includes"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
