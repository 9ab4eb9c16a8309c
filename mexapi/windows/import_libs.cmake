# Import libraries of the host's libraries for the Windows modules, made with
# dlltool from our own .def files (names only). The modules link against these,
# never against the emulated host's DLLs, so a module built here loads into any
# host that exports these names.
#   GRIDMEX_IMPORT_LIBS  the import libraries (libmx.a, libmex.a)
#   gridmex_import_libs  the target that makes them
find_program(GRIDMEX_DLLTOOL NAMES ${GRIDMEX_MINGW_TRIPLET}-dlltool dlltool REQUIRED)
set(GRIDMEX_IMPORT_LIBS)
foreach(lib mx mex)
  set(def ${CMAKE_CURRENT_LIST_DIR}/lib${lib}.def)
  set(out ${CMAKE_BINARY_DIR}/import/lib${lib}.a)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/import
    COMMAND ${GRIDMEX_DLLTOOL} --input-def ${def} --dllname lib${lib}.dll --output-lib ${out}
    DEPENDS ${def}
    COMMENT "Import library lib${lib}.a of lib${lib}.dll")
  list(APPEND GRIDMEX_IMPORT_LIBS ${out})
endforeach()
add_custom_target(gridmex_import_libs DEPENDS ${GRIDMEX_IMPORT_LIBS})
