// orthoeval/lane_layout.h - the names the series lane loops share: points per
// block and passes of `vectors` vectors of lanes (numeric/tensor_lane_sums.h),
// and the loads and stores of lane vectors. Lane tables hold a basis vector
// per point: element (i, lane) at i * lanes + lane.
#pragma once
#include "numeric/lane_vector.h"
#include "numeric/tensor_lane_sums.h"

namespace orthoeval {
namespace {

using lane_vector::load;
using lane_vector::store;
using tensor_lane_sums::lanes;
using tensor_lane_sums::vectors;

}  // namespace
}  // namespace orthoeval
