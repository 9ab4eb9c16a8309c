# The gridlinr family of config/modules.table (see cmake/families.cmake).
gridmex_family(gridlinr
  ENTRY gridlinr::rect_entry HEADER gridlinr/rect_entry.h
  SIGNATURE gridlinr::signature DESCRIPTION gridlinr/signature.h
  KERNELS gridlinr_kernels HELP gridlinr/help.m.in
  TESTING gridlinr::Testing)
