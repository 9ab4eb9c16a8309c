// Every refusal of every family, through the emulated host: each fault is put
// into a valid call of every module it applies to (at every position it
// applies to), and the call must raise NAME:reason, write no output slot,
// leave no array and no memory block alive and not touch its inputs. The
// fuzz model (tests/fuzz/call_model.h) must name the same rule, so that the
// fuzzers' oracle is held to the documented refusals too. Prints the matrix of
// refused calls checked, reason by family.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "host_fixture.h"
#include "tests/fuzz/call_builder.h"
#include "tests/fuzz/call_check.h"
#include "tests/fuzz/call_model.h"
#include "tests/families.h"

namespace {

using namespace fuzz_calls;

const char* const reasons[] = {
    "notEnoughInputs", "tooManyOutputs", "notRealDouble", "gridTooShort", "arrayTooShort",
    "emptyInput",      "sizeTooLarge",   "badOrder",      "orderTooHigh", "tooManyCoefficients",
    "gridNotMonotone", "outOfMemory",
};

struct Matrix {
    std::map<std::string, std::map<std::string, long>> refused;  // reason -> family -> calls
    std::map<std::string, long> computed;                        // family -> calls
    void print() const {
        std::printf("refused calls checked, by reason and family:\n%-20s", "");
        for (const char* f : test_families::family_words()) std::printf("%11s", f);
        std::printf("\n");
        for (const char* r : reasons) {
            std::printf("%-20s", r);
            for (const char* f : test_families::family_words()) {
                auto row = refused.find(r);
                const long n = row == refused.end() || !row->second.count(f) ? 0 : row->second.at(f);
                if (n) std::printf("%11ld", n);
                else std::printf("%11s", "-");
            }
            std::printf("\n");
        }
        std::printf("%-20s", "(computed)");
        for (const char* f : test_families::family_words()) std::printf("%11ld", computed.count(f) ? computed.at(f) : 0L);
        std::printf("\n");
    }
};

Layout layout(const ModuleConfig& m) { return layout_of(m.family, m.d, m.k, m.q, m.signature); }

// A valid call in which every array holds values and K outputs are asked for
// (the first valid one the seed's stream builds: grids of any spacing must be
// monotone, which a random grid need not be).
void base_call(const Layout& l, uint32_t seed, CallInputs& c) {
    std::mt19937 rng(seed);
    do {
        c.keep_first(0);
        const std::vector<uint8_t> bytes = random_bytes(rng, 8192);
        ByteSource s(bytes);
        BuildOptions o;
        o.min_size = 1;
        build_call(l, s, o, c);
        c.keep_first(l.inputs());
        c.nlhs = l.K;
    } while (!expect_call(l, c).reasons.empty());
}

std::vector<double> ramp(int64_t n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
    return v;
}

// The signature's group of input k (0-based).
const mexapi::InputGroup& group_of(const Layout& l, int k) {
    return l.signature.groups[l.signature.group_at(k + 1)];
}

// Extents read from input k (0-based) to set sizes, or 0: those of the first
// weight, coordinate and node arrays and of the coefficient table.
int extents_read(const Layout& l, int k) {
    const mexapi::InputGroup& g = group_of(l, k);
    return g.reading == mexapi::Reading::leading ? g.extents : 0;
}

std::vector<int32_t> leading(Handle h, int count) {
    std::vector<int32_t> d = testhost::dimensions(h);
    d.resize(static_cast<std::size_t>(count), 1);
    return d;
}

// One way to spoil a valid call.
struct Fault {
    std::string reason, what;
    std::function<void(CallInputs&)> apply;
};

std::vector<Fault> faults_for(const Layout& l, const CallInputs& base) {
    const Expectation e = expect_call(l, base);
    const int R = l.inputs(), D = l.D, K = l.K;
    std::vector<Fault> f;
    auto at = [](int k) { return "input " + std::to_string(k + 1); };

    for (int n = 0; n < R; ++n)
        f.push_back({"notEnoughInputs", std::to_string(n) + " inputs", [n](CallInputs& c) { c.keep_first(n); }});
    for (int extra : {1, 3})
        f.push_back({"tooManyOutputs", "nlhs K+" + std::to_string(extra),
                     [K, extra](CallInputs& c) { c.nlhs = K + extra; }});

    for (int k = 0; k < R; ++k) {
        const std::vector<int32_t> dims = testhost::dimensions(base.args[k].h);
        for (testhost::ClassId cls : detail::other_classes)
            f.push_back({"notRealDouble", at(k) + " class " + std::to_string(cls),
                         [k, cls, dims](CallInputs& c) { c.replace(k + 1, class_arg(cls, dims)); }});
        f.push_back({"notRealDouble", at(k) + " complex",
                     [k, dims](CallInputs& c) { c.replace(k + 1, complex_arg(dims)); }});
        const int32_t rows = dims[0];
        const int32_t columns = rows ? static_cast<int32_t>(detail::product(dims) / rows) : 0;
        f.push_back({"notRealDouble", at(k) + " sparse",
                     [k, rows, columns](CallInputs& c) { c.replace(k + 1, sparse_arg(rows, columns)); }});
    }

    for (int k = 0; k < R; ++k) {
        const int read = extents_read(l, k);
        const int64_t need = e.need[k];
        const mexapi::Reading reading = group_of(l, k).reading;
        if (reading == mexapi::Reading::columns) {  // grid vectors
            const int32_t n = static_cast<int32_t>(need);
            f.push_back({"arrayTooShort", at(k) + " 0 x n",
                         [k, n](CallInputs& c) { c.replace(k + 1, double_arg({0, n}, {})); }});
        } else if (std::string(group_of(l, k).role) == "query vector") {
            const int32_t m = static_cast<int32_t>(need);
            f.push_back({"arrayTooShort", at(k) + " m x 0",
                         [k, m](CallInputs& c) { c.replace(k + 1, double_arg({m, 0}, {})); }});
        } else if (read > 0) {  // the sizes it sets, and an extent of 0 after them
            std::vector<int32_t> dims = leading(base.args[k].h, read);
            dims.push_back(0);
            f.push_back({"arrayTooShort", at(k) + " with a trailing extent of 0",
                         [k, dims](CallInputs& c) { c.replace(k + 1, double_arg(dims, {})); }});
        } else if (need > 0) {
            const int32_t n = static_cast<int32_t>(need - 1);
            f.push_back({"arrayTooShort", at(k) + " one value short", [k, n](CallInputs& c) {
                             c.replace(k + 1, double_arg({n, 1}, ramp(n)));
                         }});
        }
    }

    for (int k = 0; k < R; ++k) {
        const mexapi::Reading reading = group_of(l, k).reading;
        if (reading == mexapi::Reading::value)  // scalar coordinates and orders
            for (std::vector<int32_t> dims : {std::vector<int32_t>{0, 0}, {1, 0}, {0, 3}})
                f.push_back({"emptyInput", at(k) + " " + describe(dims),
                             [k, dims](CallInputs& c) { c.replace(k + 1, double_arg(dims, {})); }});
        if (reading == mexapi::Reading::columns)  // grid vectors
            for (std::vector<int32_t> dims : {std::vector<int32_t>{3, 1}, {1, 1}, {1, 0}})
                f.push_back({"gridTooShort", at(k) + " " + describe(dims), [k, dims](CallInputs& c) {
                                 c.replace(k + 1, double_arg(dims, {0, 1, 2}));
                             }});
    }

    // Sizes past 32 bits: lengths of separate inputs whose product overflows,
    // or extents held by an array with no elements (an extent of 0 after them).
    auto two_long_queries = [](int first) {
        return [first](CallInputs& c) {
            c.replace(first, double_arg({65536, 1}, {}));
            c.replace(first + 1, double_arg({32769, 1}, {}));
        };
    };
    auto huge_extents = [](int k, int read) {
        std::vector<int32_t> dims(static_cast<std::size_t>(read), 1);
        dims[0] = dims[1] = 65536;
        dims.push_back(0);
        return [k, dims](CallInputs& c) { c.replace(k, double_arg(dims, {})); };
    };
    if (l.family == Family::gridlin || l.family == Family::gridlind || l.family == Family::gridlinr) {
        f.push_back({"sizeTooLarge", "grid vectors of 46341 nodes", [](CallInputs& c) {
                         c.replace(1, double_arg({1, 46341}, ramp(46341)));
                         c.replace(2, double_arg({1, 46341}, ramp(46341)));
                     }});
        if (l.M == 2) f.push_back({"sizeTooLarge", "query grid of 65536 x 32769", two_long_queries(2 * D - 1)});
    } else if (l.family == Family::orthoeval) {
        f.push_back({"sizeTooLarge", "weight array 65536 x 65536 x ... x 0", huge_extents(2 * D + 1, D)});
        f.push_back({"sizeTooLarge", "coefficient table 65536 x 65536 x 0", huge_extents(2 * D + K + 1, 2)});
        if (l.array_form)
            f.push_back({"sizeTooLarge", "coordinate array 65536 x 65536 x ... x 0", huge_extents(D + 1, D + 1)});
        if (l.M == 2) f.push_back({"sizeTooLarge", "query grid of 65536 x 32769", two_long_queries(2 * D - 1)});
    } else {
        f.push_back({"sizeTooLarge", "node array 65536 x 65536 x ... x 0", huge_extents(D + 1, D)});
        f.push_back({"sizeTooLarge", "node array 2147483647 x 0", [D](CallInputs& c) {
                         std::vector<int32_t> dims(static_cast<std::size_t>(D), 1);
                         dims[0] = 2147483647;
                         dims[1] = 0;
                         c.replace(D + 1, double_arg(dims, {}));
                     }});
        f.push_back({"sizeTooLarge", "46341 nodes: tables of 46342 x 46342", [D, K](CallInputs& c) {
                         for (int k = 1; k <= K; ++k) c.replace(D + k, double_arg({46341, 1}, ramp(46341)));
                     }});
        if (D >= 3) {  // T^D weights past 32 bits, with tables of T x T
            const int32_t T = D == 3 ? 1291 : D == 4 ? 216 : 75;
            f.push_back({"sizeTooLarge", "orders T - 1 with T = " + std::to_string(T), [D, K, T](CallInputs& c) {
                             for (int d = 1; d <= D; ++d) c.replace(d, double_arg({1, 1}, {T - 1.0}));
                             for (int k = 1; k <= K; ++k) c.replace(D + k, double_arg({T - 1, 1}, ramp(T - 1)));
                             for (int t = 1; t <= 3; ++t) c.replace(D + K + t, double_arg({T, T}, {}));
                         }});
        }
    }

    if (l.family == Family::gridlinr) {  // grids that cannot be searched, of the base's lengths
        const double nan = detail::quiet_nan();
        for (int d = 0; d < D; ++d) {
            const int32_t n = static_cast<int32_t>(e.need[d]);
            const std::vector<double> up = ramp(n);
            std::vector<double> down(up.rbegin(), up.rend());
            std::vector<std::pair<std::string, std::vector<double>>> unordered = {
                {"a repeated first node", up}, {"a NaN first node", up}};
            unordered[0].second[1] = up[0];
            unordered[1].second[0] = nan;
            if (n >= 3) {
                unordered.push_back({"a repeated last node", up});
                unordered.back().second[n - 1] = up[n - 2];
                unordered.push_back({"a NaN interior node", down});
                unordered.back().second[n - 2] = nan;
                unordered.push_back({"a turn", up});
                unordered.back().second[n - 1] = up[n - 3];
                unordered.push_back({"a turn of a decreasing grid", down});
                unordered.back().second[n - 1] = down[n - 3];
            }
            for (const auto& [what, g] : unordered)
                f.push_back({"gridNotMonotone", at(d) + " with " + what, [d, n, g = g](CallInputs& c) {
                                 c.replace(d + 1, double_arg({1, n}, g));
                             }});
        }
    }
    if (l.family == Family::orthocoef) {
        const std::vector<int32_t> m = leading(base.args[D].h, D);
        int32_t T = 0;
        for (int32_t x : m) T = std::max(T, x + 1);
        const double nan = detail::quiet_nan(), inf = std::numeric_limits<double>::infinity();
        for (int d = 0; d < D; ++d) {
            for (double order : {nan, inf, -inf, -2.0, -2.5, -1e300, 2147483647.0, 3e9})
                f.push_back({"badOrder", at(d) + " = " + std::to_string(order), [d, order](CallInputs& c) {
                                 c.replace(d + 1, double_arg({1, 1}, {order}));
                             }});
            for (double order : {double(T), T + 0.5, 2147483646.0})
                f.push_back({"orderTooHigh", at(d) + " = " + std::to_string(order), [d, order](CallInputs& c) {
                                 c.replace(d + 1, double_arg({1, 1}, {order}));
                             }});
        }
    }
    if (l.family == Family::orthoeval) {
        const std::vector<int32_t> n = leading(base.args[2 * D].h, D), rc = leading(base.args[2 * D + K].h, 2);
        int32_t largest = 0;
        for (int32_t x : n) largest = std::max(largest, x);
        for (bool rows : {true, false}) {
            const int32_t r = rows ? largest - 1 : rc[0], c = rows ? rc[1] : largest - 1;
            f.push_back({"tooManyCoefficients", rows ? "tables with a row too few" : "tables with a column too few",
                         [D, K, r, c](CallInputs& call) {
                             call.replace(2 * D + K + 1, double_arg({r, c}, ramp(int64_t{r} * c)));
                             call.replace(2 * D + K + 2, double_arg({r, c}, {}));
                         }});
        }
    }
    return f;
}

struct ModuleUnderTest {
    const ModuleConfig& config;
    Layout l;
    testhost::Module module;
    explicit ModuleUnderTest(const ModuleConfig& c)
        : config(c), l(layout(c)), module(host_test::module_path(c.name)) {}
    Caller caller() const {
        return [this](int nlhs, const std::vector<Handle>& in) { return module.call(nlhs, in); };
    }
};

// A valid call must compute, and match the reference.
void expect_computed(const ModuleUnderTest& m, const CallInputs& c, Matrix& matrix, const std::string& what) {
    Expectation e = expect_call(m.l, c);
    ASSERT_TRUE(e.reasons.empty()) << m.config.name << " " << what << ": the model refuses it: " << describe(e.reasons);
    compute_expected(m.l, c, e);
    const Checked r = run_and_check(m.caller(), m.config.name, c, e);
    EXPECT_EQ(r.fault, "") << m.config.name << " " << what << "\n" << describe_call(c);
    EXPECT_TRUE(r.computed) << m.config.name << " " << what;
    ++matrix.computed[m.config.family];
}

void expect_refused(const ModuleUnderTest& m, const CallInputs& c, const std::string& reason,
                    const std::string& what, Matrix& matrix) {
    const Expectation e = expect_call(m.l, c);
    EXPECT_TRUE(e.breaks(reason) || reason == "outOfMemory")
        << m.config.name << " " << what << ": the model sees " << describe(e.reasons) << ", not " << reason;
    const Checked r = run_and_check(m.caller(), m.config.name, c, e);
    EXPECT_EQ(r.fault, "") << m.config.name << " " << what << "\n" << describe_call(c);
    EXPECT_EQ(r.reason, reason) << m.config.name << " " << what;
    ++matrix.refused[reason][m.config.family];
}

TEST(RefusalMatrix, EveryRefusalOfEveryFamily) {
    Matrix matrix;
    uint32_t seed = 100;
    for (const ModuleConfig& config : built_modules) {
        ModuleUnderTest m(config);
        for (int variant = 0; variant < 2; ++variant) {
            CallInputs base;
            base_call(m.l, ++seed, base);
            expect_computed(m, base, matrix, "base call");
            for (const Fault& f : faults_for(m.l, base)) {
                CallInputs c;
                base_call(m.l, seed, c);
                f.apply(c);
                expect_refused(m, c, f.reason, f.what, matrix);
            }
            // A refused allocation: the first and the last the call makes.
            testhost::reset_counters();
            {
                Expectation e = expect_call(m.l, base);
                run_and_check(m.caller(), config.name, base, e);
            }
            const testhost::Counters n = testhost::counters();
            for (long fail : {1L, n.allocations + n.arrays_created}) {
                testhost::fail_allocation(fail);
                expect_refused(m, base, "outOfMemory", "allocation " + std::to_string(fail) + " refused", matrix);
                testhost::fail_allocation(0);
            }
        }
        // What stays valid at the limits: no output asked for, inputs past
        // those read of any class, orders down to -1.999 and up to T.
        CallInputs c;
        base_call(m.l, ++seed, c);
        c.nlhs = 0;
        for (testhost::ClassId cls : detail::other_classes) c.add(class_arg(cls, {2, 2}));
        expect_computed(m, c, matrix, "nlhs 0 and extra inputs");
        if (m.l.family == Family::orthocoef) {
            const std::vector<int32_t> F1 = leading(c.args[m.l.D].h, m.l.D);
            int32_t T = 0;
            for (int32_t x : F1) T = std::max(T, x + 1);
            for (double order : {-1.999, -1.0, T - 0.001}) {
                CallInputs o;
                base_call(m.l, seed, o);
                o.replace(1, double_arg({1, 1}, {order}));
                expect_computed(m, o, matrix, "order " + std::to_string(order));
            }
        }
    }
    matrix.print();
}

}  // namespace
