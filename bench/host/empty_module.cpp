// bench_empty: a module that reads nothing and computes nothing, through the
// same binding and pipeline as every module: it checks nothing and creates
// the outputs asked for, each 1 x 1. Beside a module called with the same
// inputs, it shows what a call costs the host alone. Built for make bench only.
#include "mexapi/call.h"
#include "mexapi/outputs.h"

const char mexapi::module_name[] = "bench_empty";

bool mexapi::module_main(const mexapi::Call& call, mexapi::Refusal& refusal) {
    mexapi::Outputs outputs;
    return mexapi::create_matrix_outputs(call, refusal, call.requested, 1, 1, outputs);
}
