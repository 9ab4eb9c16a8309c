// mexapi/oct_binding.h - the binding for Octave's own extension interface
// (NAME.oct): one call of the module from Octave's argument list, and the
// macro that each module's generated source uses to define its export.
#pragma once
#include <octave/oct.h>

namespace mexapi {

octave_value_list oct_call(const octave_value_list& args, int nargout);

}  // namespace mexapi

// Octave finds the module by its installer G<name>, the one exported symbol
// (the modules are built with hidden visibility); `help name` shows doc, the
// text of the module's help file.
#define GRIDMEX_OCT_MODULE(name, doc)                                                   \
    extern "C" __attribute__((visibility("default"))) octave_function* G##name(       \
        const octave::dynamic_library&, bool);                                         \
    DEFUN_DLD(name, args, nargout, doc) { return mexapi::oct_call(args, nargout); }
