/*
 * Loads a module as a shared library, looks up its MEXFUNCTION entry and calls it with host
 * handles. The constructor throws if either step fails, so call can rely on a valid entry for as
 * long as the Module exists.
 */
#include "testhost/loader.h"

#include <stdexcept>

#include "mexapi/matlab_abi.h"
#include "testhost/error_catch.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace testhost {

Module::Module(const std::string& path) : path_(path) {
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr) throw std::runtime_error("cannot load " + path);
    library_ = reinterpret_cast<void*>(h);
    entry_ = reinterpret_cast<void*>(GetProcAddress(h, "MEXFUNCTION"));
#else
    // RTLD_NOW resolves every symbol here, so a missing one fails the load and not a later call.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) throw std::runtime_error("cannot load " + path + ": " + dlerror());
    entry_ = dlsym(library_, "MEXFUNCTION");
#endif
    if (entry_ == nullptr) throw std::runtime_error(path + " has no MEXFUNCTION");
}

Module::~Module() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(library_));
#else
    dlclose(library_);
#endif
}

Outcome Module::call(int nlhs, const std::vector<Handle>& inputs) const {
    Outcome outcome;
    // There is at least one slot: nlhs of 0 or 1 gives one, 3 gives three. The module still
    // receives nlhs unchanged.
    std::vector<mx_pointer> slots(static_cast<std::size_t>(nlhs > 1 ? nlhs : 1), 0);
    std::vector<mx_pointer> in(inputs.begin(), inputs.end());
    in.push_back(0);  // never read: keeps data() valid for zero inputs
    const mx_int nl = nlhs, nr = static_cast<mx_int>(inputs.size());
    outcome.ok = guarded_call(reinterpret_cast<Entry>(entry_), &nl, slots.data(), &nr, in.data());
    if (!outcome.ok) outcome.error = last_error();
    // Copied after an error as well, so the caller can release what the module had already stored.
    outcome.outputs.assign(slots.begin(), slots.end());
    return outcome;
}

}  // namespace testhost
