# Run as a build step: fails when a file of one of src/'s layers includes a folder of src/ that
# belongs to no layer at or below it. FILES and ALLOWED are lists joined with "|".
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" files "${FILES}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^#include \"src/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "^#include \"src/([^/\"]+)/" matched "${line}")
    if(NOT CMAKE_MATCH_1 IN_LIST allowed)
      message(FATAL_ERROR "${file}: ${line}\nA layer of src/ includes only its own folders and "
                          "those of the layers below it: ${allowed}")
    endif()
  endforeach()
endforeach()
