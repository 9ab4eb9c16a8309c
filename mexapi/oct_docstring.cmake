# Writes the source of one module for Octave's own interface (NAME.oct), its
# help text taken from the module's help file NAME.m (the comment block at its
# top, comment characters removed as Octave removes them for `help`).
#   cmake -DNAME=<module> -DHELP=<NAME.m> -DOUT=<source> -P mexapi/oct_docstring.cmake
file(STRINGS ${HELP} lines ENCODING UTF-8)
set(text "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[%#]")
    break()
  endif()
  string(REGEX REPLACE "^[%#]" "" line "${line}")
  string(REPLACE "\\" "\\\\" line "${line}")
  string(REPLACE "\"" "\\\"" line "${line}")
  string(APPEND text "    \"${line}\\n\"\n")
endforeach()
if(text STREQUAL "")
  set(text "    \"\"\n")
endif()
set(source "// ${NAME}: generated from its help file; do not edit.
#include \"mexapi/oct_binding.h\"

GRIDMEX_OCT_MODULE(${NAME},
${text})
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUT} "${source}")
