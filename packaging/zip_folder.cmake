# gridmex_zip_folder(STAGE FOLDER ZIP): writes ZIP holding STAGE/FOLDER, its
# files in sorted order with one fixed modification time (the same archive
# for the same files), then removes STAGE. For the release archives.
function(gridmex_zip_folder stage folder zip)
  file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/${folder}/*)
  list(SORT files)
  file(REMOVE ${zip})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
                          "--mtime=2000-01-01 00:00:00 UTC" ${files}
                  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not write ${zip}")
  endif()
  file(REMOVE_RECURSE ${stage})
endfunction()
