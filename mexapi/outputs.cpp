/*
 * Makes a call's output arrays, copies results into them and turns failed allocations into a
 * refusal. The creators record an array in Outputs and in the call's slot under one index, so
 * Outputs must arrive with count 0. Failure paths return the false that refuse gives.
 */
#include "mexapi/outputs.h"

namespace mexapi {
namespace {

// With 1 slot and 3 arrays this gives 1; arrays must not exceed max_outputs, the size of made.
int outputs_to_make(const Call& call, int arrays) {
    return call.slots < arrays ? call.slots : arrays;
}

bool undo(const Call& call, Refusal& refusal, Outputs& outputs) {
    for (int k = 0; k < outputs.count; ++k) {
        host::destroy(outputs.made[k]);
        // Octave's run takes ownership of what the slots hold even after a refusal, so a stale
        // pointer here would be deleted twice.
        call.out[k] = nullptr;
    }
    outputs.count = 0;
    return out_of_memory(call, refusal);
}

}  // namespace

bool out_of_memory(const Call& call, Refusal& refusal) {
    return refuse(call, refusal, "outOfMemory", "not enough memory for this call.");
}

bool create_numeric_outputs(const Call& call, Refusal& refusal, int arrays, int dimensions,
                            const int64_t* extents, Outputs& outputs) {
    if (dimensions < 1 || dimensions > host::max_new_dimensions)
        return out_of_memory(call, refusal);
    const int32_t double_class = host::double_class();
    const int wanted = outputs_to_make(call, arrays);
    for (int k = 0; k < wanted; ++k) {
        host::Array* a = host::create_numeric(dimensions, extents, double_class);
        if (a == nullptr) return undo(call, refusal, outputs);
        outputs.made[outputs.count++] = a;
        call.out[k] = a;
    }
    return true;
}

bool create_matrix_outputs(const Call& call, Refusal& refusal, int arrays, int64_t rows,
                           int64_t columns, Outputs& outputs) {
    const int wanted = outputs_to_make(call, arrays);
    for (int k = 0; k < wanted; ++k) {
        host::Array* a = host::create_double_matrix(rows, columns);
        if (a == nullptr) return undo(call, refusal, outputs);
        outputs.made[outputs.count++] = a;
        call.out[k] = a;
    }
    return true;
}

void copy_back(const Outputs& outputs, const double* const* results, int64_t count) {
    if (count < 1) return;
    // Bounded by the outputs made, so results of unrequested series stay uncopied.
    for (int k = 0; k < outputs.count; ++k) host::copy_to(results[k], outputs.made[k], count);
}

bool take_results(const Call& call, Refusal& refusal, WorkArrays& work, int arrays, int64_t count,
                  double** results) {
    // Takes all arrays, even those without an output slot; after a failure the earlier ones stay
    // with work.
    for (int k = 0; k < arrays; ++k) {
        results[k] = work.take(count);
        if (results[k] == nullptr) return out_of_memory(call, refusal);
    }
    return true;
}

}  // namespace mexapi
