// Sizes at the 32-bit limits, for every module, through the emulated host.
//
// What can be tested: the emulation stores every element, so no input can
// hold 2^28 doubles; the limits are reached by sizes that come from several
// small inputs (grid lengths, query lengths, orders against the table order)
// or from extents held by an array with no elements (an extent of 0 after
// those read). Three outcomes:
//   - a product past 2^31 - 1 is refused as sizeTooLarge (every build);
//   - an element count that fits but must be held by a small input (a node
//     array of 2^29 + 2^15 elements) is refused as arrayTooShort (every build);
//   - a work array whose element count fits but whose byte count does not fit
//     the 32-bit address space (results of 2^29 + 2^15 points, 2^28 and more
//     weights) fails as a refused allocation, outOfMemory (32-bit build only:
//     a 64-bit build computes such a call).
// Each refused call must write no output slot and leave no array and no
// memory block alive. Prints one line per case kind; exit status 1 on a fault.
//
//   sizes32_test [MODULE_DIR SUFFIX]
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "built_modules.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace {

using testhost::Handle;
constexpr bool build32 = sizeof(void*) == 4;

struct Inputs {
    std::vector<Handle> h;
    Inputs() = default;
    Inputs(const Inputs&) = delete;
    ~Inputs() {
        for (Handle a : h) testhost::destroy(a);
    }
    void add(Handle a) { h.push_back(a); }
    void set(int k, Handle a) {  // input k, 1-based
        testhost::destroy(h[k - 1]);
        h[k - 1] = a;
    }
};

std::vector<double> ramp(int64_t n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
    return v;
}

Handle long_row(int32_t n) { return testhost::make_double({1, n}, ramp(n)); }
Handle long_column(int32_t n) { return testhost::make_double({n, 1}, {}); }
Handle empty_with(std::vector<int32_t> leading, int count) {  // `count` extents read, then 0
    leading.resize(static_cast<std::size_t>(count), 1);
    leading.push_back(0);
    return testhost::make_double(leading, {});
}

// Valid small calls, changed by each case.
void gridlin_call(const ModuleConfig& c, Inputs& in) {
    const int D = c.d, K = c.k, M = c.q - '0';
    for (int d = 0; d < D; ++d) in.add(testhost::row({0, 1}));
    for (int i = 0; i < D - M; ++i) in.add(testhost::scalar(0.5));
    for (int j = 0; j < M; ++j) in.add(testhost::column({0.25}));
    for (int k = 0; k < K; ++k) in.add(testhost::make_double({1 << D, 1}, ramp(1 << D)));
}

void orthoeval_call(const ModuleConfig& c, Inputs& in) {
    const int D = c.d, K = c.k;
    const bool array_form = c.q == 'F';
    const int M = array_form ? 0 : c.q - '0';
    for (int d = 0; d < D; ++d) in.add(testhost::row({0, 1}));
    if (array_form) {
        for (int d = 0; d < D; ++d) in.add(testhost::make_double({2, 1}, {0.25, 0.75}));
    } else {
        for (int i = 0; i < D - M; ++i) in.add(testhost::scalar(0.5));
        for (int j = 0; j < M; ++j) in.add(testhost::column({0.25}));
    }
    std::vector<int32_t> n(static_cast<std::size_t>(D), 2);
    for (int k = 0; k < K; ++k) in.add(testhost::make_double(n, ramp(1 << D)));
    in.add(testhost::make_double({2, 2}, {1, 0, 0, 1}));
    in.add(testhost::make_double({2, 2}, {0, 1, 0, 1}));
}

// Orders order_d, node arrays T - 1 x 1 x ... (so the table order is T), T x T tables.
void orthocoef_call(const ModuleConfig& c, int32_t T, const std::vector<double>& orders, Inputs& in) {
    const int D = c.d, K = c.k;
    for (int d = 0; d < D; ++d) in.add(testhost::scalar(orders[d]));
    for (int k = 0; k < K; ++k) in.add(testhost::make_double({T - 1, 1}, ramp(T - 1)));
    for (int t = 0; t < 3; ++t) in.add(testhost::make_double({T, T}, {}));
}

struct Tally {
    long passed = 0, failed = 0, skipped = 0;
};

// The call must be refused as NAME:reason and leave nothing behind; true when it was.
bool expect_refused(const testhost::Module& m, const ModuleConfig& c, const Inputs& in,
                    const std::string& reason, const char* what, Tally& t) {
    const testhost::Counters before = testhost::counters();
    testhost::Outcome o;
    try {
        o = m.call(c.k, in.h);
    } catch (const std::exception& e) {
        // The emulation reports memory it cannot give by throwing from inside
        // the module's call; a host fails the allocation instead.
        std::printf("  skip  %s: %s: the emulated host threw (%s)\n", c.name, what, e.what());
        ++t.skipped;
        return false;
    }
    const testhost::Counters after = testhost::counters();
    std::string fault;
    if (o.ok) fault = "computed";
    else if (o.error.id != std::string(c.name) + ":" + reason) fault = "refused as " + o.error.id;
    for (Handle h : o.outputs)
        if (h != 0) {
            fault = "an output slot was written";
            testhost::destroy(h);
        }
    if (after.arrays_live != before.arrays_live) fault = "arrays left alive";
    if (after.blocks_live != before.blocks_live) fault = "memory left allocated";
    if (fault.empty()) {
        ++t.passed;
        return true;
    }
    ++t.failed;
    std::printf("  FAIL  %s: %s: expected %s: %s\n", c.name, what, reason.c_str(), fault.c_str());
    return false;
}

bool exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc >= 3 ? argv[1] : TESTHOST_DIR;
    const std::string suffix = argc >= 3 ? argv[2] : TESTHOST_SUFFIX;
    Tally t;
    long bytes_cases = 0;
    for (const ModuleConfig& c : built_modules) {
        const std::string path = dir + "/" + c.name + suffix;
        if (!exists(path)) continue;
        testhost::Module m(path);
        const std::string family = c.family;
        const int D = c.d, K = c.k;
        if (family == "gridlin" || family == "gridlind") {
            const int M = c.q - '0';
            {
                Inputs in;
                gridlin_call(c, in);
                in.set(1, long_row(46341));
                in.set(2, long_row(46341));
                expect_refused(m, c, in, "sizeTooLarge", "grids of 46341 x 46341 nodes", t);
            }
            {  // 32768 * 16385 = 2^29 + 2^15 nodes, whatever D
                Inputs in;
                gridlin_call(c, in);
                in.set(1, long_row(32768 >> (D - 2)));
                in.set(2, long_row(16385));
                for (int d = 3; d <= D; ++d) in.set(d, testhost::row({0, 1}));
                expect_refused(m, c, in, "arrayTooShort", "a node array of 2^29 + 2^15 values", t);
            }
            if (M == 2) {
                Inputs in;
                gridlin_call(c, in);
                in.set(2 * D - 1, long_column(65536));
                in.set(2 * D, long_column(32769));
                expect_refused(m, c, in, "sizeTooLarge", "a query grid of 65536 x 32769", t);
                if (build32) {
                    in.set(2 * D - 1, long_column(32768));
                    in.set(2 * D, long_column(16385));
                    bytes_cases += expect_refused(m, c, in, "outOfMemory", "results of 2^29 + 2^15 points", t);
                } else {
                    ++t.skipped;
                }
            }
        } else if (family == "orthoeval") {
            const bool array_form = c.q == 'F';
            const int M = array_form ? 0 : c.q - '0';
            {
                Inputs in;
                orthoeval_call(c, in);
                in.set(2 * D + 1, empty_with({65536, 65536}, D));
                expect_refused(m, c, in, "sizeTooLarge", "weight extents 65536 x 65536", t);
            }
            {
                Inputs in;
                orthoeval_call(c, in);
                in.set(2 * D + K + 1, empty_with({65536, 65536}, 2));
                expect_refused(m, c, in, "sizeTooLarge", "a coefficient table of 65536 x 65536", t);
            }
            if (array_form) {
                Inputs in;
                orthoeval_call(c, in);
                in.set(D + 1, empty_with({32768, 16385}, D + 1));
                expect_refused(m, c, in, "arrayTooShort", "coordinate arrays of 2^29 + 2^15 points", t);
            }
            if (M == 2) {
                Inputs in;
                orthoeval_call(c, in);
                in.set(2 * D - 1, long_column(65536));
                in.set(2 * D, long_column(32769));
                expect_refused(m, c, in, "sizeTooLarge", "a query grid of 65536 x 32769", t);
                if (build32) {
                    in.set(2 * D - 1, long_column(32768));
                    in.set(2 * D, long_column(16385));
                    bytes_cases += expect_refused(m, c, in, "outOfMemory", "results of 2^29 + 2^15 points", t);
                } else {
                    ++t.skipped;
                }
            }
        } else if (family == "orthocoef") {
            {
                Inputs in;
                orthocoef_call(c, 3, std::vector<double>(D, 1.0), in);
                in.set(D + 1, empty_with({65536, 65536}, D));
                expect_refused(m, c, in, "sizeTooLarge", "node extents 65536 x 65536", t);
            }
            {
                Inputs in;
                orthocoef_call(c, 3, std::vector<double>(D, 1.0), in);
                for (int k = 1; k <= K; ++k) in.set(D + k, long_column(46341));
                expect_refused(m, c, in, "sizeTooLarge", "tables of 46342 x 46342", t);
            }
            if (D >= 3) {
                // n = T in every dimension: T^D weights, past 2^31 - 1.
                const int32_t T = D == 3 ? 1291 : D == 4 ? 216 : 75;
                Inputs in;
                orthocoef_call(c, T, std::vector<double>(D, T - 1.0), in);
                expect_refused(m, c, in, "sizeTooLarge", "weights past 2^31 - 1", t);
            }
            if (D >= 3 && build32) {
                // Weights that fit 32 bits (2^28 and more) but not in bytes.
                const int32_t T = D == 3 ? 646 : D == 4 ? 216 : 75;
                std::vector<double> orders(D, T - 1.0);
                if (D == 4) orders[3] = 100;  // 216^3 * 101 weights
                if (D == 5) orders[4] = 9;    // 75^4 * 10 weights
                Inputs in;
                orthocoef_call(c, T, orders, in);
                bytes_cases += expect_refused(m, c, in, "outOfMemory", "2^28 and more weights", t);
            } else if (D >= 3) {
                ++t.skipped;
            }
        }
    }
    std::printf("sizes32 (%d-bit build): %ld cases passed (%ld of them byte counts past 32 bits), "
                "%ld failed, %ld skipped\n",
                build32 ? 32 : 64, t.passed, bytes_cases, t.failed, t.skipped);
    return t.failed == 0 && t.passed > 0 ? 0 : 1;
}
