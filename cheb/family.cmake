# The cheb family of config/modules.table (see cmake/families.cmake): its
# modules have no fixed D (0 in the table; the interval vectors' length) and
# Q names the function: p chebpoints, f chebfit, v chebval, g chebgrid.
gridmex_family(cheb
  ENTRY cheb::entry HEADER cheb/entry.h
  SIGNATURE cheb::signature DESCRIPTION cheb/signature.h
  KERNELS cheb_kernels HELP cheb/help.m.in
  TESTING cheb::Testing)
