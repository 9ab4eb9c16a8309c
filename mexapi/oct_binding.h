// mexapi/oct_binding.h - the binding for Octave's own extension interface
// (NAME.oct): the macro that each module's generated source uses to define its
// export. It needs none of Octave's headers, so that these sources, a name and
// a help text each, compile in an instant; the binding itself
// (oct_binding.cpp) is compiled once and linked into every module.
#pragma once

namespace octave {
class dynamic_library;
}
class octave_function;

namespace mexapi {

// The function object of the module: `name` in Octave, `doc` its help text,
// each call one call of the module from Octave's argument list.
octave_function* oct_install(const octave::dynamic_library& library, bool relative,
                             const char* name, const char* doc);

}  // namespace mexapi

// Octave finds the module by its installer G<name>, the one exported symbol
// (cmake/exports-oct.map keeps every other one local); `help name` shows doc,
// the text of the module's help file.
#define GRIDMEX_OCT_MODULE(name, doc)                                                 \
    extern "C" __attribute__((visibility("default")))                                 \
    octave_function* G##name(const octave::dynamic_library& library, bool relative) { \
        return mexapi::oct_install(library, relative, #name, doc);                    \
    }
