// tests/numeric/pow_check_main.cpp - every check of numeric::pow as a plain
// executable (no GTest), so that 32-bit and other builds run them too.
// Exit status 0 when all pass.
#include <cinttypes>
#include <cstdio>

#include "pow_checks.h"

namespace {

int failed = 0;

void show(const char* name, pow_checks::Outcome o) {
  std::printf("%-26s %8ld cases %6ld failures\n", name, o.cases, o.failures);
  if (o.failures || o.cases == 0) ++failed;
}

}  // namespace

int main() {
  using namespace pow_checks;
  show("integer exponents typical", integer_exponents_typical());
  show("integer exponents wide", integer_exponents_wide());
  show("integer exponents ties", integer_exponents_ties());
  show("integer exponents large", integer_exponents_large());
  show("special cases", special_cases());
  show("integer_powers", integer_powers_match_pow());
  double worst;
  show("reference file", reference_file(POW_REFERENCE_CASES, 1.0, &worst));
  std::printf("largest error, non-integer exponents: %.4f ulp\n", worst);
  std::uint64_t h = grid_hash();
  std::printf("grid hash %016" PRIx64 " (expected %016" PRIx64 ")\n", h, kGridHash);
  if (h != kGridHash) ++failed;
  return failed ? 1 : 0;
}
