// config/module_config.h - one row of config/modules.table as C++ sees it,
// with its family's signature for that row (the generated built_modules.h
// lists every row in this form).
#pragma once
#include "mexapi/signature.h"

// d, k: the table's D and K, or 0 where the table leaves them to the inputs
// (written '-'). q: the Q column, '0' for '-'.
struct ModuleConfig {
    const char* name;
    const char* family;
    int d, k;
    char q;
    const char* builds;  // Windows platforms: "32", "64", "32,64" or "-"
    mexapi::Signature signature;
};
