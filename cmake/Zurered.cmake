# Helpers shared by every folder's CMakeLists.txt.
#
#   zr_library(zr_json DEPS zr_core RapidJSON)
#     one static library from the folder's *.cpp files (tests, benchmarks and
#     *Main.cpp excluded); an interface library when the folder has headers only.
#   zr_tests(zr_json DEPS ...)
#     one test program from the folder's *Test.cpp files, registered with ctest.
#   zr_benchmarks(zr_json DEPS ...)
#     one benchmark program from the folder's bench/*.cpp files.

function(zr_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _sources EXCLUDE REGEX "(Test|Main|Fuzz)\\.cpp$")
  list(APPEND _sources ${ARG_SOURCES})
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
endfunction()

function(zr_tests name)
  if(NOT ZR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  list(APPEND _tests ${ARG_SOURCES})
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}_tests ${_tests})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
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
  target_link_libraries(${name}_bench PRIVATE ${name} ${ARG_DEPS} benchmark::benchmark)
endfunction()
