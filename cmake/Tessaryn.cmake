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
endif()
# Includes are written from the repository root: "domain/src/school/school.hpp".
target_include_directories(tessaryn_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})

# tessaryn_library(NAME DEPS dep...): a static library of every .cpp below ./src.
function(tessaryn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_link_libraries(${name} PUBLIC tessaryn_options ${ARG_DEPS})
endfunction()

# tessaryn_tests(NAME DEPS dep...): one GoogleTest executable of every .cpp below ./tests.
function(tessaryn_tests name)
  if(NOT TESSARYN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tessaryn_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TESSARYN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
