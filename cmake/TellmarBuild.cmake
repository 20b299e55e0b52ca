# Build helpers shared by every area of Tellmar.
include_guard(GLOBAL)
include(GoogleTest)

set(TELLMAR_WARNINGS -Wall -Wextra -Werror)

# The optimised build keeps line tables only: backtraces and profiles keep
# their file:line, and a source compiled without a precompiled header costs
# about a quarter less than with full debug information. Stepping through
# variables is what a Debug build is for.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

if(TELLMAR_SANITIZE)
  # Line tables only: reports keep their file:line, the build and its links
  # shed most of the debug information's cost.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# mold links the many test programs several times faster than the default
# linker (tools/setup.sh installs it); without it the default linker serves.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold TELLMAR_HAVE_MOLD)
if(TELLMAR_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Under ccache a change to one source should recompile that source alone, and
# a source compiled with a precompiled header is cached only with relaxed
# checks: unity builds and precompiled headers (TellmarPch) are off by default
# there, on otherwise.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(TELLMAR_BATCHING_DEFAULT OFF)
else()
  set(TELLMAR_BATCHING_DEFAULT ON)
endif()

# Unity builds: the sources of a target compile in batches, each batch one
# translation unit, so the headers they share are parsed once a batch instead
# of once a source.
option(TELLMAR_UNITY "Compile each target's sources in batches (unity build)" ${TELLMAR_BATCHING_DEFAULT})
set(CMAKE_UNITY_BUILD ${TELLMAR_UNITY})
set(TELLMAR_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one batch of a unity build")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TELLMAR_UNITY_BATCH_SIZE})
if(TELLMAR_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A source of a batch is included by the batch's file, so GCC takes its
  # file-local types for a header's and warns of them as shared between units
  # (clang has no such warning, and refuses an unknown one under -Werror).
  list(APPEND TELLMAR_WARNINGS -Wno-subobject-linkage)
endif()

include(TellmarFuzz)
include(TellmarLayers)
include(TellmarPch)
include(TellmarTestSuites)
include(TellmarUnity)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

# Adds every child folder of `dir` that has a CMakeLists.txt.
function(tellmar_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Our own code compiles with warnings as errors; third-party headers come in
# through SYSTEM include paths so their warnings stay theirs.
function(tellmar_warnings target)
  target_compile_options(${target} PRIVATE ${TELLMAR_WARNINGS})
endfunction()

# tellmar_library(name SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public headers live under include/ of its folder.
function(tellmar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tellmar_warnings(${name})
  tellmar_check_headers(${name})
  set_property(GLOBAL APPEND PROPERTY TELLMAR_PCH_LIBRARIES ${name})
endfunction()

# tellmar_module(target FILE name ENTRY symbol SOURCES ... LIBS ... [STAGED])
# A module of the install folder that the program loads on first use (base/Module.h) instead of linking: its one
# export is ENTRY, everything it links stays its own. STAGED: staged with the data, so that every test finds it.
function(tellmar_module target)
  cmake_parse_arguments(ARG "STAGED" "FILE;ENTRY" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  tellmar_warnings(${target})
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${exports} CONTENT "{\n  global: ${ARG_ENTRY};\n  local: *;\n};\n")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ""
    OUTPUT_NAME ${ARG_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${TELLMAR_STAGE_DIR}
    BUILD_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}")
  # Every symbol a module uses must be found at its link, except where clang's
  # sanitizers are on: clang links their runtime into the program alone (GCC
  # into a shared library each module links), and a module loaded into the
  # program finds it there.
  if(NOT (TELLMAR_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  if(ARG_STAGED)
    add_dependencies(stage_data ${target})
  endif()
endfunction()

# Every public header must compile on its own: one generated source per header,
# built as part of the normal build (not the sanitizer one, to keep it short).
# A folder that adds its sources to a library of the folder above passes the
# check's own name as a second argument.
option(TELLMAR_HEADER_CHECKS "Check that public headers compile on their own" ON)
# Paths from the top of the tree: only these headers are checked (the test
# command passes those changed on its branch). Empty: every public header.
set(TELLMAR_HEADER_CHECK_ONLY "" CACHE STRING "Public headers to check alone (empty: all)")
function(tellmar_check_headers name)
  set(check ${name}_header_check)
  if(ARGC GREATER 1)
    set(check ${ARGV1})
  endif()
  if(NOT TELLMAR_HEADER_CHECKS OR TELLMAR_SANITIZE OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/include
       ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
  if(TELLMAR_HEADER_CHECK_ONLY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
    set(wanted)
    foreach(header IN LISTS headers)
      if("${folder}/${header}" IN_LIST TELLMAR_HEADER_CHECK_ONLY)
        list(APPEND wanted ${header})
      endif()
    endforeach()
    set(headers ${wanted})
  endif()
  if(NOT headers)
    return()
  endif()
  set(sources)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} id)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
    set(content "#include \"${header}\"\n")
    if(EXISTS ${source})
      file(READ ${source} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${source} "${content}")
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_library(${check} OBJECT ${sources})
  # Each header alone in its own translation unit, or the check proves nothing.
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${check} PRIVATE ${name})
  tellmar_warnings(${check})
  # Only whether it compiles counts: no code worth optimising, no debug information.
  target_compile_options(${check} PRIVATE -O0 -g0)
endfunction()

# Environment every test runs in: the staged install folder, its modules even
# where a test points the install folder at a fixture, and a private folder for
# the registry hives and profile files so tests never touch the user's own.
set(TELLMAR_TEST_ENV
  "TELLMAR_INSTALL_DIR=${CMAKE_BINARY_DIR}/stage"
  "TELLMAR_MODULE_DIR=${CMAKE_BINARY_DIR}/stage"
  "TELLMAR_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config"
  "TELLMAR_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")

# The tests' own code compiles for a short build: no optimisation and line
# tables only (failures and sanitizer reports keep their file:line); the code
# under test keeps the build's own flags.
set(TELLMAR_TEST_COMPILE_OPTIONS -O0 -g1)

# Run by hand, a test binary sets up the environment CTest would give it: one
# object, compiled once and linked into every test binary.
function(_tellmar_test_environment)
  if(TARGET tellmar_test_environment)
    return()
  endif()
  add_library(tellmar_test_environment OBJECT ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_compile_definitions(tellmar_test_environment PRIVATE
    TELLMAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TELLMAR_TEST_INSTALL_DIR="${CMAKE_BINARY_DIR}/stage"
    TELLMAR_TEST_CONFIG_DIR="${CMAKE_BINARY_DIR}/test-config"
    TELLMAR_TEST_TMP_DIR="${CMAKE_BINARY_DIR}/test-tmp")
  target_compile_options(tellmar_test_environment PRIVATE ${TELLMAR_TEST_COMPILE_OPTIONS})
  tellmar_warnings(tellmar_test_environment)
endfunction()

# tellmar_test(name SOURCES ... LIBS ... [GUI] [SERIAL] [EACH_TEST])
# One GoogleTest binary; GUI tests carry the label "gui", all others carry
# "headless". Every GUI test runs on a virtual display of its own
# (tests/support/own-display.sh), so those that move the real pointer or
# photograph the screen (marked SERIAL) run beside others all the same: no
# other window can disturb them. EACH_TEST: one process per test (see
# tellmar_add_test_suites).
function(tellmar_test name)
  cmake_parse_arguments(ARG "GUI;SERIAL;EACH_TEST" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TELLMAR_BUILD_TESTS OR (ARG_GUI AND NOT TELLMAR_BUILD_GUI))
    return()
  endif()
  _tellmar_test_environment()
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:tellmar_test_environment>)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${TELLMAR_TEST_COMPILE_OPTIONS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # Window tests in a wx/ folder share their area's helpers and fixtures.
  set(fixtures ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)
  get_filename_component(leaf ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(leaf STREQUAL "wx")
    get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${name} PRIVATE ${area})
    if(NOT EXISTS ${fixtures})
      set(fixtures ${area}/fixtures)
    endif()
  endif()
  target_compile_definitions(${name} PRIVATE
    TELLMAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TELLMAR_FIXTURES_DIR="${fixtures}"
    TELLMAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TELLMAR_TEST_INSTALL_DIR="${CMAKE_BINARY_DIR}/stage"
    TELLMAR_TEST_CONFIG_DIR="${CMAKE_BINARY_DIR}/test-config"
    TELLMAR_TEST_TMP_DIR="${CMAKE_BINARY_DIR}/test-tmp")
  tellmar_warnings(${name})
  add_dependencies(${name} stage_data)
  set_property(GLOBAL APPEND PROPERTY TELLMAR_PCH_TESTS ${name})
  # A tree that has not run its tests yet starts the long ones first (a window
  # test suite takes seconds, most others a fraction of one), so that the
  # short ones fill the cores around them instead of a long one ending the run
  # alone. Once CTest has timed the tests it orders them by their own times.
  if(ARG_GUI)
    set(label gui)
    set(cost 15)
  else()
    set(label headless)
    set(cost 0)
  endif()
  if(ARG_GUI)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/own-display.sh)
  endif()
  set(each "")
  if(ARG_EACH_TEST)
    set(each EACH_TEST)
  endif()
  tellmar_add_test_suites(${name} ${each} LABEL ${label} COST ${cost} ENVIRONMENT ${TELLMAR_TEST_ENV})
endfunction()

# wxWidgets as one imported target with SYSTEM includes.
if(TELLMAR_BUILD_GUI AND NOT TARGET tellmar_wx)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base aui stc propgrid webview adv html xml)
  add_library(tellmar_wx INTERFACE)
  target_include_directories(tellmar_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(tellmar_wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(tellmar_wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(tellmar_wx INTERFACE ${wxWidgets_LIBRARIES})
  # GLib and its objects under the toolkit, for the few settings made or read on it directly.
  pkg_check_modules(TELLMAR_GLIB REQUIRED IMPORTED_TARGET glib-2.0 gobject-2.0)
  target_link_libraries(tellmar_wx INTERFACE PkgConfig::TELLMAR_GLIB)
endif()
