// testhost/corpus.h - the case corpus: calls of the modules, each with its
// inputs and its outcome, in a small binary format of ours. One build records
// the outcomes; every build (Linux and Windows, 32 and 64-bit) replays the
// calls and must give the same bits.
//
// File layout, little-endian, 4-byte integers, doubles as their 8 raw bytes:
//   file    "GMXCORP1"  u32 case_count  case...
//   case    str module  i32 nlhs  u32 input_count  array...  outcome
//   outcome u32 ok  str error_id  str error_message  u32 slot_count  slot...
//   slot    u32 present  [array]
//   array   i32 class  u32 flags (1 complex, 2 sparse)  u32 ndims  i32 dims...
//           u32 value_count  f64 values...
//   str     u32 length  bytes
// An array's values are column-major; values past value_count are 0 (so that
// large, all-zero inputs stay small in the file).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace corpus {

struct Array {
    int32_t class_id = testhost::double_class;
    bool complex = false;
    bool sparse = false;         // sparse arrays are 2-D and hold no values here
    std::vector<int32_t> dims;   // extents, as the host lists them or longer
    std::vector<double> values;  // the first values; the rest are 0
};

struct Slot {
    bool present = false;  // the slot holds an array after the call
    Array array;
};

struct Case {
    std::string module;
    int32_t nlhs = 1;
    std::vector<Array> inputs;
    // The outcome.
    bool ok = false;
    std::string error_id, error_message;  // when !ok
    std::vector<Slot> outputs;            // every slot the host provided
};

// Whole files; false with a reason in `error` when the file cannot be used.
// A file that already holds exactly these cases is left untouched, so that its
// time stays that of the last change.
bool write_file(const std::string& path, const std::vector<Case>& cases, std::string& error);
bool read_file(const std::string& path, std::vector<Case>& cases, std::string& error);

// A real double array (the common input).
Array doubles(std::vector<int32_t> dims, std::vector<double> values);

// The host array of a corpus array (for the emulated host), and back.
testhost::Handle make_input(const Array& a);
Array capture(testhost::Handle h);

// Calls `module` with the case's inputs and fills the case's outcome. Every
// array the call made or was given is destroyed again.
void run(const testhost::Module& module, Case& c);

// Whether two outcomes of the same call are the same: success or the same
// error id, the same slots filled, the same dimensions and bits. Messages are
// text for the user and are compared apart (see mexrun). `why` says where the
// outcomes first differ.
bool same_outcome(const Case& expected, const Case& got, std::string& why);

}  // namespace corpus
