# Helpers shared by every folder's CMakeLists.txt.
#
#   zr_library(zr_json DEPS zr_core RapidJSON)
#     one static library from the folder's *.cpp files (*Test.cpp, *Main.cpp,
#     *Fuzz.cpp and bench/ excluded). RECURSE takes the files of its subfolders
#     too (testing/ and bench/ excluded), for a library laid out in subfolders.
#   zr_tests(zr_json DEPS ...)
#     one test program (zr_json_tests) from all *Test.cpp files of the folder
#     (with RECURSE, of its subfolders too), its cases registered with ctest one
#     by one; SUPPORT lists extra sources, PROPERTIES extra ctest properties of
#     every case; OWN_DISPLAY runs each case on a private Xvfb display when a
#     display is there (tools/own-display.sh), for tests that drive a window
#     with made-up input.
#   zr_benchmarks(zr_json DEPS ...)
#     one benchmark program from the folder's bench/*.cpp files (main comes
#     from benchmark_main).
#   zr_fuzzers(zr_text)
#     with ZR_FUZZ on and clang: one libFuzzer program per *Fuzz.cpp of the
#     folder (zr_text_MessageFormatFuzz; with RECURSE, of its subfolders too)
#     in <build>/fuzz/, all built by the target zr_all_fuzzers. The whole
#     build is then instrumented for coverage and runs under AddressSanitizer
#     and UndefinedBehaviorSanitizer.

option(ZR_FUZZ "Build the libFuzzer programs (clang only)" OFF)
if(ZR_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined
                        -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz-ignorelist.txt)
    add_link_options(-fsanitize=address,undefined)
    add_custom_target(zr_all_fuzzers)
  else()
    message(WARNING "ZR_FUZZ needs clang (CC=clang CXX=clang++); no fuzzers are built")
  endif()
endif()

# Precompiled headers: one for the libraries (the standard library, fmt and spdlog) and one
# for the test programs (the same and GoogleTest), each made once and reused by every target.
# ZR_PCH=OFF builds without them, which shows a file that forgets an include.
option(ZR_PCH "Use precompiled headers" ON)
set(ZR_PCH_HEADERS <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex>
    <optional> <string> <string_view> <unordered_map> <vector> <fmt/format.h> <spdlog/spdlog.h>)
if(ZR_PCH)
  add_library(zr_pch_library OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/Empty.cpp)
  target_link_libraries(zr_pch_library PRIVATE spdlog::spdlog fmt::fmt)
  target_precompile_headers(zr_pch_library PRIVATE ${ZR_PCH_HEADERS})
  if(ZR_BUILD_TESTS)
    add_library(zr_pch_tests OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch/Empty.cpp)
    target_link_libraries(zr_pch_tests PRIVATE spdlog::spdlog fmt::fmt GTest::gmock GTest::gtest)
    target_compile_definitions(zr_pch_tests PRIVATE ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ZR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_precompile_headers(zr_pch_tests PRIVATE ${ZR_PCH_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
  endif()
endif()

# The files of the calling folder matching the pattern; with `recurse`, of its subfolders too.
function(zr_glob out pattern recurse)
  if(recurse)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  else()
    file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  endif()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(zr_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;SOURCES" ${ARGN})
  zr_glob(_sources "*.cpp" "${ARG_RECURSE}")
  list(FILTER _sources EXCLUDE REGEX "/(testing|bench)/")
  list(FILTER _sources EXCLUDE REGEX "(Test|Main|Fuzz)\\.cpp$")
  list(APPEND _sources ${ARG_SOURCES})
  if(NOT _sources)
    # Always a static library, so that folders may depend on each other in cycles.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "// no sources yet\n")
    set(_sources ${_empty})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  # spdlog's and fmt's definitions on every library, so that all can share the precompiled header.
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} spdlog::spdlog fmt::fmt Threads::Threads)
  if(ZR_PCH)
    target_precompile_headers(${name} REUSE_FROM zr_pch_library)
  endif()
endfunction()

function(zr_tests name)
  if(NOT ZR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "RECURSE;OWN_DISPLAY" "" "DEPS;SUPPORT;PROPERTIES" ${ARGN})
  zr_glob(_tests "*Test.cpp" "${ARG_RECURSE}")
  if(NOT _tests)
    return()
  endif()
  set(_exe ${name}_tests)
  add_executable(${_exe} ${_tests} ${ARG_SUPPORT})
  target_link_libraries(${_exe} PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${_exe} PRIVATE ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             ZR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ZR_PCH)
    target_precompile_headers(${_exe} REUSE_FROM zr_pch_tests)
  endif()
  if(ARG_OWN_DISPLAY)
    # gtest_discover_tests starts the program through the target's emulator, for listing and running.
    set_target_properties(${_exe} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/own-display.sh)
  endif()
  # Each test case still runs in a process of its own (ctest runs the program once per case).
  gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${name}." PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

function(zr_benchmarks name)
  if(NOT ZR_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT _benches)
    return()
  endif()
  add_executable(${name}_bench ${_benches})
  target_link_libraries(${name}_bench PRIVATE ${name} ${ARG_DEPS} benchmark::benchmark_main)
endfunction()

function(zr_fuzzers name)
  if(NOT ZR_FUZZ OR NOT TARGET zr_all_fuzzers)
    return()
  endif()
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  zr_glob(_fuzzers "*Fuzz.cpp" "${ARG_RECURSE}")
  foreach(_fuzzer ${_fuzzers})
    get_filename_component(_stem ${_fuzzer} NAME_WE)
    set(_exe ${name}_${_stem})
    add_executable(${_exe} ${_fuzzer})
    target_link_libraries(${_exe} PRIVATE ${name})
    target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(zr_all_fuzzers ${_exe})
  endforeach()
endfunction()
