// mexapi/outputs.h - creating a call's outputs and handing results over.
//
// All outputs are created before any computing. Only the slots the host
// provided are filled: a caller asking for fewer outputs gets the first ones.
// If the host cannot create one, those already made are destroyed and their
// slots cleared, so that no slot is left holding a partial result.
#pragma once
#include <cstdint>

#include "mexapi/call.h"
#include "mexapi/work_arrays.h"

namespace mexapi {

constexpr int max_outputs = 4;

struct Outputs {
    int count = 0;                        // outputs created (min(K, slots))
    host::Array* made[max_outputs] = {};  // made[k] is output k + 1
};

// Copying form: arrays of class double, `dimensions` extents each.
bool create_numeric_outputs(const Call& call, Refusal& refusal, int arrays, int dimensions,
                            const int64_t* extents, Outputs& outputs);

// Direct form: rows x columns double matrices.
bool create_matrix_outputs(const Call& call, Refusal& refusal, int arrays, int64_t rows,
                           int64_t columns, Outputs& outputs);

// Copying form: the first `count` values of results[k] into output k.
void copy_back(const Outputs& outputs, const double* const* results, int64_t count);

// The refusal of a call whose memory ran out; work arrays already obtained are
// released by the caller's WorkArrays.
bool out_of_memory(const Call& call, Refusal& refusal);

// One result work array per series, each of `count` doubles.
bool take_results(const Call& call, Refusal& refusal, WorkArrays& work, int arrays, int64_t count,
                  double** results);

}  // namespace mexapi
