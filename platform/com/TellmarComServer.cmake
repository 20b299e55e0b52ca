# tellmar_com_server(name SOURCES ... [LIBS ...] [OUTPUT_NAME file] [OUTPUT_DIRECTORY dir])
# An in-process server: a shared library loaded with dlopen that exports exactly the four
# server entry points (TELLMAR_COM_SERVER in com/InprocServer.h defines them) and keeps
# everything else, its copy of the COM layer included, to itself. It is built into the
# install folder (build/stage) unless OUTPUT_DIRECTORY says otherwise; OUTPUT_NAME is the
# file name without ".so" (default: the target name).
set(TELLMAR_COM_SERVER_EXPORTS ${CMAKE_CURRENT_LIST_DIR}/ServerExports.map CACHE INTERNAL "")

function(tellmar_com_server name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${TELLMAR_STAGE_DIR})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tellmar_com ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  tellmar_warnings(${name})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    BUILD_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${TELLMAR_COM_SERVER_EXPORTS})
  target_link_options(${name} PRIVATE
    "LINKER:--version-script=${TELLMAR_COM_SERVER_EXPORTS}"
    "LINKER:--no-undefined")
endfunction()
