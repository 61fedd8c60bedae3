# Shared build settings and the two helpers every module uses.

add_library(tessaryn_options INTERFACE)
target_compile_options(tessaryn_options INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 wrongly warns that libstdc++'s operator+ on strings copies overlapping bytes, once it
# inlines the copy (GCC bug 105651): it does so only when optimising.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tessaryn_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(TESSARYN_WERROR)
  target_compile_options(tessaryn_options INTERFACE -Werror)
endif()
if(TESSARYN_SANITIZE)
  target_compile_options(tessaryn_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(tessaryn_options INTERFACE -fsanitize=address,undefined)
  # A sanitized executable holds millions of the sanitizers' check records, each with an address
  # that a position-independent executable relocates at every start: linked position-dependent,
  # a test process starts in half the time.
  target_link_options(tessaryn_options INTERFACE -no-pie)
endif()
# Includes are written from the repository root: "domain/src/school/school.hpp".
target_include_directories(tessaryn_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})

# Files compile in batches, one translation unit of up to TESSARYN_BATCH_SIZE files each (a
# unity build): the files of a batch share the headers' templates and inline functions (the
# school event variant, GoogleTest, the json tables), which the compiler then instantiates,
# instruments and emits once per batch instead of once per file. A file whose file-local names
# clash with another file's is named after ALONE and compiles by itself.
# Test executables are batched by default; libraries only where TESSARYN_BATCH_LIBRARIES is set
# (the dev preset): a library file compiled by itself shows that its own header, included first,
# includes all it needs, which the release build keeps checking.
option(TESSARYN_BATCH_TESTS "Compile the test executables' files in batches (unity build)" ON)
option(TESSARYN_BATCH_LIBRARIES "Compile the libraries' files in batches (unity build)" OFF)
set(TESSARYN_BATCH_SIZE 8 CACHE STRING "Files compiled as one translation unit")
function(tessaryn_batch_sources target)
  cmake_parse_arguments(ARG "" "" "ALONE" ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${TESSARYN_BATCH_SIZE})
  if(ARG_ALONE)
    set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
function(tessaryn_batch_tests target)
  if(TESSARYN_BATCH_TESTS)
    tessaryn_batch_sources(${target} ${ARGN})
  endif()
endfunction()
# Library files share names through headers instead, so a library batches every file.
function(tessaryn_batch_library target)
  if(TESSARYN_BATCH_LIBRARIES)
    tessaryn_batch_sources(${target})
  endif()
endfunction()

# tessaryn_library(NAME DEPS dep...): a static library of every .cpp below ./src, compiled in
# batches (see above).
function(tessaryn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_link_libraries(${name} PUBLIC tessaryn_options ${ARG_DEPS})
  tessaryn_batch_library(${name})
endfunction()

# tessaryn_tests(NAME DEPS dep... ALONE file...): one GoogleTest executable of every .cpp below
# ./tests, compiled in batches but for the files named after ALONE.
function(tessaryn_tests name)
  if(NOT TESSARYN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tessaryn_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TESSARYN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  tessaryn_batch_tests(${name} ALONE ${ARG_ALONE})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
