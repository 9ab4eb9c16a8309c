# The two scattered-point families of config/modules.table (see
# cmake/families.cmake): the arithmetic rule and the search.
gridmex_family(gridpts
  ENTRY gridpts::arithmetic_entry HEADER gridpts/entry.h
  SIGNATURE gridpts::signature DESCRIPTION gridpts/signature.h
  KERNELS gridpts_kernels HELP gridpts/help.m.in
  TESTING gridpts::Testing
  FUNCTIONS gridpts/gridinterpn.m)
gridmex_family(gridptsr LIKE gridpts
  ENTRY gridpts::searched_entry SIGNATURE gridpts::searched_signature TESTING gridpts::SearchedTesting)
