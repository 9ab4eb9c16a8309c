# gridmex_copy_sources(ROOT): copies the product build's sources into ROOT/src
# with the headers of their folders (SOURCES, relative to SOURCE_DIR) and the
# sources it generates (GENERATED, relative to BINARY_DIR, into the same
# folders of src/, beside the sources they include), every other source of
# those folders (the lane bodies that the generated sources include), and
# writes src/sources.mk
# listing them all; headers generated into the include folders INCLUDE_DIRS
# go to src/ under their included names. For the Octave package and the
# source archive alike.
function(gridmex_copy_sources root)
  set(dirs)
  foreach(s ${SOURCES})
    get_filename_component(d ${s} DIRECTORY)
    list(APPEND dirs ${d})
    file(COPY ${SOURCE_DIR}/${s} DESTINATION ${root}/src/${d})
  endforeach()
  foreach(s ${GENERATED})
    get_filename_component(d ${s} DIRECTORY)
    file(COPY ${BINARY_DIR}/${s} DESTINATION ${root}/src/${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  # Headers a folder's build generates (FOLDER/generated/ in the tree, on that
  # folder's include path), at the same place under src/, which is on every
  # compilation's.
  file(GLOB generated_roots LIST_DIRECTORIES true ${BINARY_DIR}/*/generated)
  foreach(r ${generated_roots})
    file(GLOB_RECURSE generated_headers RELATIVE ${r} ${r}/*.h)
    foreach(h ${generated_headers})
      get_filename_component(d ${h} DIRECTORY)
      file(COPY ${r}/${h} DESTINATION ${root}/src/${d})
    endforeach()
  endforeach()
  foreach(d ${dirs})
    # The lane bodies (*.cpp) are included by the sources generated per path.
    file(GLOB headers ${SOURCE_DIR}/${d}/*.h ${SOURCE_DIR}/${d}/*.inc ${SOURCE_DIR}/${d}/*.cpp)
    file(COPY ${headers} DESTINATION ${root}/src/${d})
  endforeach()
  # INCLUDE_DIRS: the build tree's folders of generated headers, each
  # header going to src/ under its name relative to its folder.
  foreach(i ${INCLUDE_DIRS})
    file(GLOB_RECURSE generated_headers RELATIVE ${i} ${i}/*.h)
    foreach(h ${generated_headers})
      get_filename_component(d ${h} DIRECTORY)
      file(COPY ${i}/${h} DESTINATION ${root}/src/${d})
    endforeach()
  endforeach()
  set(all_sources ${SOURCES} ${GENERATED})
  string(REPLACE ";" " " source_line "${all_sources}")
  file(WRITE ${root}/src/sources.mk "# Generated with the package from the product build's source list.\nSOURCES := ${source_line}\n")
endfunction()
