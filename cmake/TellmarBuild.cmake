# Build helpers shared by every area of Tellmar.
include_guard(GLOBAL)
include(GoogleTest)

set(TELLMAR_WARNINGS -Wall -Wextra -Werror)

if(TELLMAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

include(TellmarFuzz)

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
endfunction()

# Every public header must compile on its own: one generated source per header,
# built as part of the normal build (not the sanitizer one, to keep it short).
function(tellmar_check_headers name)
  if(TELLMAR_SANITIZE OR NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/include
       ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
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
  add_library(${name}_header_check OBJECT ${sources})
  target_link_libraries(${name}_header_check PRIVATE ${name})
  tellmar_warnings(${name}_header_check)
endfunction()

# Environment every test runs in: the staged install folder, and a private
# folder for the registry hives and profile files so tests never touch the
# user's own.
set(TELLMAR_TEST_ENV
  "TELLMAR_INSTALL_DIR=${CMAKE_BINARY_DIR}/stage"
  "TELLMAR_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config"
  "TELLMAR_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")

# tellmar_test(name SOURCES ... LIBS ... [GUI] [SERIAL])
# One GoogleTest binary; GUI tests carry the label "gui" and need a display,
# all others carry "headless". SERIAL tests run alone: they move the real
# pointer or photograph the screen, which other windows would disturb.
function(tellmar_test name)
  cmake_parse_arguments(ARG "GUI;SERIAL" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI AND NOT TELLMAR_BUILD_GUI)
    return()
  endif()
  # Run by hand, a test binary sets up the environment CTest would give it.
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TELLMAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TELLMAR_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    TELLMAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TELLMAR_TEST_INSTALL_DIR="${CMAKE_BINARY_DIR}/stage"
    TELLMAR_TEST_CONFIG_DIR="${CMAKE_BINARY_DIR}/test-config"
    TELLMAR_TEST_TMP_DIR="${CMAKE_BINARY_DIR}/test-tmp")
  tellmar_warnings(${name})
  add_dependencies(${name} stage_data)
  if(ARG_GUI)
    set(label gui)
  else()
    set(label headless)
  endif()
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "${TELLMAR_TEST_ENV}" ${serial})
endfunction()

# wxWidgets as one imported target with SYSTEM includes.
if(TELLMAR_BUILD_GUI AND NOT TARGET tellmar_wx)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base aui stc propgrid webview adv html xml)
  add_library(tellmar_wx INTERFACE)
  target_include_directories(tellmar_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(tellmar_wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(tellmar_wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(tellmar_wx INTERFACE ${wxWidgets_LIBRARIES})
endif()
