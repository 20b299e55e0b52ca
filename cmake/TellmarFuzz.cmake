# Fuzz targets: libFuzzer binaries where the compiler has -fsanitize=fuzzer,
# and a plain replay of each target's corpus as an ordinary test everywhere.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

option(TELLMAR_FUZZ "Instrument the tree for libFuzzer and build the fuzz_* binaries (clang)" OFF)

set(TELLMAR_FUZZ_CORPUS_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus CACHE INTERNAL "")

if(TELLMAR_FUZZ)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] TELLMAR_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(TELLMAR_HAVE_LIBFUZZER)
    # Every library reports coverage to the fuzzer; only the fuzz_* binaries
    # link libFuzzer's own main.
    add_compile_options(-fsanitize=fuzzer-no-link)
  else()
    message(WARNING "${CMAKE_CXX_COMPILER_ID} has no -fsanitize=fuzzer: only the corpus replays are built")
  endif()
endif()

# tellmar_fuzz_target(name SOURCES ... LIBS ... [INCLUDES ...])
# One fuzz target: its sources define LLVMFuzzerTestOneInput. Its corpus is
# tests/fuzz/corpus/<name>/, replayed by the test fuzz_replay.<name> (label
# headless) in every build; with TELLMAR_FUZZ on a capable compiler the
# libFuzzer binary fuzz_<name> is built too (tools/fuzz.sh runs it).
function(tellmar_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  set(corpus ${TELLMAR_FUZZ_CORPUS_DIR}/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name} has no corpus folder ${corpus}")
  endif()

  set(replay fuzz_replay_${name})
  add_executable(${replay} ${ARG_SOURCES})
  target_link_libraries(${replay} PRIVATE tellmar_fuzz_replay_main ${ARG_LIBS})
  target_include_directories(${replay} PRIVATE ${ARG_INCLUDES} ${CMAKE_SOURCE_DIR}/tests/fuzz)
  tellmar_warnings(${replay})
  add_dependencies(${replay} stage_data)
  add_test(NAME fuzz_replay.${name} COMMAND ${replay} ${corpus})
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS headless ENVIRONMENT "${TELLMAR_TEST_ENV}")

  if(TELLMAR_FUZZ AND TELLMAR_HAVE_LIBFUZZER)
    set(fuzzer fuzz_${name})
    add_executable(${fuzzer} ${ARG_SOURCES})
    target_link_libraries(${fuzzer} PRIVATE ${ARG_LIBS})
    target_include_directories(${fuzzer} PRIVATE ${ARG_INCLUDES} ${CMAKE_SOURCE_DIR}/tests/fuzz)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
    tellmar_warnings(${fuzzer})
    add_dependencies(${fuzzer} stage_data)
  endif()
endfunction()
