# gridmex_copy_sources(ROOT): copies the product build's sources into ROOT/src,
# for the Octave package and the source archive alike: SOURCES (relative to
# SOURCE_DIR) with every header and source of their folders (the lane bodies
# that the generated sources include), and the sources it generates
# (GENERATED, relative to BINARY_DIR) into the same folders of src/, beside
# the sources they include; the headers it generates go to src/ under the
# names they are included by: those of FOLDER/generated/ in the tree (on that
# folder's include path) and those of the include folders INCLUDE_DIRS.

# Every header below DIR into ROOT/src, under its name relative to DIR.
function(gridmex_copy_headers_below dir root)
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
  foreach(h ${headers})
    get_filename_component(d ${h} DIRECTORY)
    file(COPY ${dir}/${h} DESTINATION ${root}/src/${d})
  endforeach()
endfunction()

function(gridmex_copy_sources root)
  set(dirs)
  foreach(s ${SOURCES})
    get_filename_component(d ${s} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(GLOB files ${SOURCE_DIR}/${d}/*.h ${SOURCE_DIR}/${d}/*.inc ${SOURCE_DIR}/${d}/*.cpp)
    file(COPY ${files} DESTINATION ${root}/src/${d})
  endforeach()
  foreach(s ${GENERATED})
    get_filename_component(d ${s} DIRECTORY)
    file(COPY ${BINARY_DIR}/${s} DESTINATION ${root}/src/${d})
  endforeach()
  file(GLOB generated_roots LIST_DIRECTORIES true ${BINARY_DIR}/*/generated)
  foreach(dir ${generated_roots} ${INCLUDE_DIRS})
    gridmex_copy_headers_below(${dir} ${root})
  endforeach()
endfunction()
