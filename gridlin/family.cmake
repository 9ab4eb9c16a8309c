# The two gridlin families of config/modules.table (see cmake/families.cmake).
gridmex_family(gridlin
  ENTRY gridlin::copying_entry HEADER gridlin/entry.h
  SIGNATURE gridlin::signature DESCRIPTION gridlin/signature.h
  KERNELS gridlin_kernels HELP gridlin/help.m.in
  TESTING gridlin::Testing)
gridmex_family(gridlind
  ENTRY gridlin::direct_entry HEADER gridlin/direct_entry.h
  SIGNATURE gridlin::direct_signature DESCRIPTION gridlin/signature.h
  KERNELS gridlin_kernels HELP gridlin/help.m.in
  TESTING gridlin::Testing)  # the same inputs and results as the copying form
