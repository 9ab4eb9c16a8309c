# The two gridlin families of config/modules.table (see cmake/families.cmake):
# the copying form and the direct one, with the same inputs and results.
gridmex_family(gridlin
  ENTRY gridlin::copying_entry HEADER gridlin/entry.h
  SIGNATURE gridlin::signature DESCRIPTION gridlin/signature.h
  KERNELS gridlin_kernels HELP gridlin/help.m.in
  TESTING gridlin::Testing)
gridmex_family(gridlind LIKE gridlin ENTRY gridlin::direct_entry
  HEADER gridlin/direct_entry.h SIGNATURE gridlin::direct_signature)
