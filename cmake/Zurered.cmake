# Helpers shared by every folder's CMakeLists.txt.
#
#   zr_library(zr_json DEPS zr_core RapidJSON)
#     one static library from the folder's *.cpp files (*Test.cpp, *Main.cpp,
#     *Fuzz.cpp and bench/ excluded).
#   zr_tests(zr_json DEPS ...)
#     one test program per *Test.cpp file of the folder (zr_json_JsonValueTest),
#     registered with ctest; SUPPORT lists extra sources linked into each.
#   zr_benchmarks(zr_json DEPS ...)
#     one benchmark program from the folder's bench/*.cpp files (main comes
#     from benchmark_main).

function(zr_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

function(zr_tests name)
  if(NOT ZR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;SUPPORT" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(_test ${_tests})
    get_filename_component(_stem ${_test} NAME_WE)
    set(_exe ${name}_${_stem})
    add_executable(${_exe} ${_test} ${ARG_SUPPORT})
    target_link_libraries(${_exe} PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${_exe} PRIVATE ZR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               ZR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${_exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "${name}." PROPERTIES TIMEOUT 300)
  endforeach()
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
