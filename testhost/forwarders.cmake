# The Windows testhost's libmx.dll and libmex.dll: export tables only, each
# name of mexapi/windows/libNAME.def forwarded to testhost.dll, where the
# emulation is. They are linked from a .def file alone, with no code, no C
# runtime and no entry point.
#   testhost_forwarders  the target that makes both
set(forwarders)
foreach(lib mx mex)
  set(def ${PROJECT_SOURCE_DIR}/mexapi/windows/lib${lib}.def)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  file(STRINGS ${def} names REGEX "^[ \t]+[A-Z0-9_]+[ \t]*$")
  set(text "LIBRARY lib${lib}.dll\nEXPORTS\n")
  foreach(n ${names})
    string(STRIP "${n}" n)
    string(APPEND text "  ${n} = testhost.${n}\n")
  endforeach()
  set(forward_def ${CMAKE_CURRENT_BINARY_DIR}/lib${lib}_forward.def)
  file(WRITE ${forward_def} "${text}")
  set(out ${GRIDMEX_TESTHOST_DIR}/lib${lib}.dll)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_C_COMPILER} -shared -nostdlib -Wl,--entry=0 -o ${out} ${forward_def}
    DEPENDS ${forward_def}
    COMMENT "lib${lib}.dll, forwarding to testhost.dll"
    VERBATIM)
  list(APPEND forwarders ${out})
endforeach()
add_custom_target(testhost_forwarders ALL DEPENDS ${forwarders})
