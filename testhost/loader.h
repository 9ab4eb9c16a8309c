// testhost/loader.h - opens a module by file name and calls MEXFUNCTION the
// way the host does: output count, output slots, input count, input handles,
// each by address. An error the module raises ends the call, as in the host.
#pragma once
#include <string>
#include <vector>

#include "testhost/testhost.h"

namespace testhost {

struct Outcome {
    bool ok = false;
    Error error;                  // when !ok
    std::vector<Handle> outputs;  // the slots after the call (0 where unset)
};

class Module {
public:
    explicit Module(const std::string& path);  // throws std::runtime_error if it cannot load
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // nlhs outputs asked for; the host provides max(nlhs, 1) slots.
    Outcome call(int nlhs, const std::vector<Handle>& inputs) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* library_ = nullptr;
    void* entry_ = nullptr;
};

}  // namespace testhost
