# The orthoeval family of config/modules.table (see cmake/families.cmake).
gridmex_family(orthoeval
  ENTRY orthoeval::entry HEADER orthoeval/entry.h
  SIGNATURE orthoeval::signature DESCRIPTION orthoeval/signature.h
  KERNELS orthoeval_kernels HELP orthoeval/help.m.in
  TESTING orthoeval::Testing
  FUNCTIONS examples/chebyshev_tables.m)  # the tables its modules and orthocoef's take
