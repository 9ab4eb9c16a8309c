// make_golden - writes the golden tables, one per family (several family words
// may share one), from the literal references of the family folders: for
// every module, the calls of its family's golden_cases (FOLDER/testing.h),
// which take each path of its kernel (inside and outside the grid or interval,
// on nodes and ends, NaN, Inf, -0, subnormal and huge values, empty queries,
// fewer outputs, lengths past a block of lanes), with the results the
// reference gives.
//
//   make_golden DIR     writes DIR/FOLDER.txt for every family folder; the
//                       committed table is FOLDER/golden.txt
//
// The committed tables were made by this program; a test makes them again
// and compares, so that the reference cannot move under the tables, and every
// build replays them through its modules (make_corpus adds them to the case
// corpus with the tables' results as the expected outcomes).
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "built_modules.h"
#include "tests/families.h"
#include "tests/golden/golden_table.h"

namespace {

bool write(const std::string& path, const std::string& family,
           const std::vector<golden::Case>& cases) {
    std::ofstream out(path, std::ios::binary);
    out << "# Golden bits of the " << family
        << " modules, from the literal reference (tests/golden/make_golden.cpp).\n"
           "# case NAME NLHS, then its inputs and output slots: extents : IEEE bit patterns.\n";
    for (const golden::Case& c : cases) golden::write_case(out, c);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_golden DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<std::string> tables = test_families::golden_tables();
    std::map<std::string, std::vector<golden::Case>> cases_of;  // golden table -> its cases
    for (const ModuleConfig& c : built_modules) {
        const test_families::FamilyEntry* f = test_families::find_family(c.family);
        if (!f) {
            std::printf("make_golden: no family registers %s; %s has no cases\n", c.family, c.name);
            continue;
        }
        std::vector<golden::Case>& table = cases_of[f->folder];
        test_families::with_family(c.family, [&](auto family) { family.golden_cases(c, table); });
    }
    std::string counts;
    for (const std::string& t : tables) {
        if (!write(dir + "/" + t + ".txt", t, cases_of[t])) {
            std::fprintf(stderr, "make_golden: cannot write into %s\n", dir.c_str());
            return 1;
        }
        counts += (counts.empty() ? " " : ", ") + std::to_string(cases_of[t].size()) + " " + t;
    }
    std::printf("golden tables:%s cases\n", counts.c_str());
    return 0;
}
