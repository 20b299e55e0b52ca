# Precompiled headers: GoogleTest for the tests, wxWidgets for the tests and
# the libraries that compile against it. Each header set is compiled once per
# build tree by a small owner target and reused by every consumer, so the
# consumers must compile with the owner's flags (-Winvalid-pch says when one
# does not and falls back to the plain headers).
#
# Public headers keep compiling on their own: the header checks never use a
# precompiled header.
include_guard(GLOBAL)

# Off by default under ccache (TELLMAR_BATCHING_DEFAULT, TellmarBuild.cmake).
option(TELLMAR_PCH "Precompile the GoogleTest and wxWidgets headers" ${TELLMAR_BATCHING_DEFAULT})

set(TELLMAR_PCH_STD_HEADERS
  <algorithm> <chrono> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <sstream> <string> <string_view> <thread> <vector>)
set(TELLMAR_PCH_TEST_HEADERS <gtest/gtest.h> ${TELLMAR_PCH_STD_HEADERS})
set(TELLMAR_PCH_WX_HEADERS <wx/wx.h> ${TELLMAR_PCH_STD_HEADERS})

# Whether `item`, named among a target's link libraries, hands the wxWidgets
# compile settings on: it is tellmar_wx, or passes on something that is.
# Link-only entries ($<LINK_ONLY:...>) hand on nothing to compile with.
function(_tellmar_passes_wx item out)
  string(MAKE_C_IDENTIFIER "${item}" key)
  get_property(known GLOBAL PROPERTY _TELLMAR_PASSES_WX_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _TELLMAR_PASSES_WX_${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result FALSE)
  if(item STREQUAL "tellmar_wx")
    set(result TRUE)
  elseif(TARGET ${item})
    # Set before descending so that a cycle of static libraries ends.
    set_property(GLOBAL PROPERTY _TELLMAR_PASSES_WX_${key} FALSE)
    get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
    _tellmar_any_passes_wx("${passed}" result)
  endif()
  set_property(GLOBAL PROPERTY _TELLMAR_PASSES_WX_${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_tellmar_any_passes_wx items out)
  foreach(item IN LISTS items)
    # Generator expressions and the directory markers of cross-folder links.
    if(item MATCHES "^\\$<" OR item MATCHES "^::@")
      continue()
    endif()
    _tellmar_passes_wx(${item} passes)
    if(passes)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_tellmar_compiles_with_wx target out)
  get_target_property(linked ${target} LINK_LIBRARIES)
  _tellmar_any_passes_wx("${linked}" result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# An owner target: one empty source compiled with the flags of its consumers.
# Test executables compile as position-independent executables (-fPIE),
# libraries as position-independent code (-fPIC); a header precompiled for
# one is refused by the other.
function(_tellmar_pch_owner name kind)
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Owner of a precompiled header; nothing of its own.\n")
  endif()
  add_library(${name} OBJECT ${source})
  if(kind STREQUAL "executable")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  tellmar_warnings(${name})
  target_compile_options(${name} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

function(_tellmar_reuse_pch target owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
  target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
endfunction()

# Gives every registered test and library its precompiled header; called once
# at the end of the top folder, when every target and its links are known.
function(tellmar_precompile_headers)
  if(NOT TELLMAR_PCH)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY TELLMAR_PCH_TESTS)
  get_property(libraries GLOBAL PROPERTY TELLMAR_PCH_LIBRARIES)

  set(gtest_libs GTest::gtest GTest::gmock GTest::gtest_main)
  if(tests)
    _tellmar_pch_owner(tellmar_pch_tests executable ${gtest_libs})
    target_compile_options(tellmar_pch_tests PRIVATE ${TELLMAR_TEST_COMPILE_OPTIONS})
    target_precompile_headers(tellmar_pch_tests PRIVATE ${TELLMAR_PCH_TEST_HEADERS})
  endif()
  if(TELLMAR_BUILD_GUI)
    if(tests)
      _tellmar_pch_owner(tellmar_pch_wx_tests executable ${gtest_libs} tellmar_wx)
      target_compile_options(tellmar_pch_wx_tests PRIVATE ${TELLMAR_TEST_COMPILE_OPTIONS})
      target_precompile_headers(tellmar_pch_wx_tests PRIVATE ${TELLMAR_PCH_TEST_HEADERS} <wx/wx.h>)
    endif()
    _tellmar_pch_owner(tellmar_pch_wx library tellmar_wx)
    target_precompile_headers(tellmar_pch_wx PRIVATE ${TELLMAR_PCH_WX_HEADERS})
  endif()

  foreach(test IN LISTS tests)
    _tellmar_compiles_with_wx(${test} wx)
    if(wx)
      _tellmar_reuse_pch(${test} tellmar_pch_wx_tests)
    else()
      _tellmar_reuse_pch(${test} tellmar_pch_tests)
    endif()
  endforeach()
  foreach(library IN LISTS libraries)
    _tellmar_compiles_with_wx(${library} wx)
    if(wx)
      _tellmar_reuse_pch(${library} tellmar_pch_wx)
    endif()
  endforeach()
endfunction()
