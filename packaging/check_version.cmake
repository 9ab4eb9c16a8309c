# The files that repeat the version by hand give the project's (the top
# CMakeLists.txt): CITATION.cff its version and release date, NEWS.md a
# section for it, the README the name of its Octave package:
#   cmake -DSOURCE_DIR=<repository> -P packaging/check_version.cmake
cmake_minimum_required(VERSION 3.20)
include(${SOURCE_DIR}/cmake/version.cmake)
gridmex_version(version date matlab_date)
string(REPLACE "." "[.]" version_pattern ${version})
set(failed)
foreach(check "CITATION.cff:^version: ${version_pattern}$:not version ${version}"
              "CITATION.cff:^date-released: ${date}$:not released ${date}"
              "NEWS.md:^## ${version_pattern} :no section for ${version}"
              "README.md:gridmex-${version_pattern}[.]tar[.]gz:the package is not gridmex-${version}")
  string(REGEX MATCH "^([^:]*):(.*):([^:]*)$" whole "${check}")
  set(file ${CMAKE_MATCH_1})
  set(what ${CMAKE_MATCH_3})
  file(STRINGS ${SOURCE_DIR}/${file} found REGEX "${CMAKE_MATCH_2}")
  if(NOT found)
    list(APPEND failed "${file}: ${what}")
  endif()
endforeach()
if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "the version by hand differs from the project's:\n  ${failed}")
endif()
message(STATUS "version ${version} in CITATION.cff, NEWS.md and README.md")
