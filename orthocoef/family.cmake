# The orthocoef family of config/modules.table (see cmake/families.cmake).
gridmex_family(orthocoef
  ENTRY orthocoef::entry HEADER orthocoef/entry.h
  SIGNATURE orthocoef::signature DESCRIPTION orthocoef/signature.h
  KERNELS orthocoef_kernels HELP orthocoef/help.m.in
  TESTING orthocoef::Testing)
