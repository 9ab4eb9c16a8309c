// mexapi/matlab_abi.h - the MATLAB host's calling convention, as far as the
// modules use it, declared by this project.
//
// Every argument is passed by address; only a string is followed by its
// length, as a plain value, after the other arguments. Handles and data
// addresses are pointer-sized integers; every size, count, class identifier
// and flag is a 4-byte integer in both the 32-bit and the 64-bit build. Link
// names are upper case; every operation that takes or returns a size, a count
// or a dimension vector ends in 700 (MXGETN700, MXCOPYPTRTOREAL8700), the
// others keep their plain names (MXGETPR). All use the C calling convention.
// The README's table for Windows users lists each with its DLL and widths.
#pragma once
#include <cstdint>

#if defined(_WIN32) && defined(TESTHOST_BUILDING)
#define MEXAPI_IMPORT __declspec(dllexport)
#define MEXAPI_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define MEXAPI_IMPORT __declspec(dllimport)
#define MEXAPI_EXPORT __declspec(dllexport)
#else
#define MEXAPI_IMPORT
#define MEXAPI_EXPORT __attribute__((visibility("default")))
#endif

typedef intptr_t mx_pointer;  // a handle or a data address
typedef int32_t mx_int;       // a size, count, class identifier or flag

extern "C" {

// The module's single export.
MEXAPI_EXPORT void MEXFUNCTION(const mx_int* nlhs, mx_pointer* plhs, const mx_int* nrhs,
                               const mx_pointer* prhs);

// Array operations (libmx).
MEXAPI_IMPORT mx_pointer MXGETPR(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXGETM700(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXGETN700(const mx_pointer* array);
MEXAPI_IMPORT double MXGETSCALAR(const mx_pointer* array);
MEXAPI_IMPORT mx_pointer MXGETDIMENSIONS700(const mx_pointer* array);
MEXAPI_IMPORT void MXCOPYPTRTOINTEGER4700(const mx_pointer* source, mx_int* destination,
                                          const mx_int* count);
MEXAPI_IMPORT void MXCOPYPTRTOREAL8700(const mx_pointer* source, double* destination,
                                       const mx_int* count);
MEXAPI_IMPORT void MXCOPYREAL8TOPTR700(const double* source, const mx_pointer* destination,
                                       const mx_int* count);
MEXAPI_IMPORT mx_int MXCLASSIDFROMCLASSNAME(const char* name, mx_int name_length);
MEXAPI_IMPORT mx_pointer MXCREATENUMERICARRAY700(const mx_int* dimensions, const mx_int* extents,
                                                 const mx_int* class_id, const mx_int* complexity);
MEXAPI_IMPORT mx_pointer MXCREATEDOUBLEMATRIX700(const mx_int* rows, const mx_int* columns,
                                                 const mx_int* complexity);

// Operations a careful module needs beyond those: to check what it was given
// and to undo a half-made set of outputs. Per-call memory comes from the C
// runtime (malloc, free), not from the host.
MEXAPI_IMPORT mx_int MXGETNUMBEROFDIMENSIONS700(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXGETNUMBEROFELEMENTS700(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXISDOUBLE(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXISCOMPLEX(const mx_pointer* array);
MEXAPI_IMPORT mx_int MXISSPARSE(const mx_pointer* array);
MEXAPI_IMPORT void MXDESTROYARRAY(const mx_pointer* array);

// Raising an error (libmex): identifier and message, then their lengths.
MEXAPI_IMPORT void MEXERRMSGIDANDTXT(const char* id, const char* message, mx_int id_length,
                                     mx_int message_length);

}  // extern "C"
