// mexrun - replays the case corpus against the modules of one build, loaded by
// file name through the emulated host, and compares every outcome bit for bit.
//
//   mexrun CORPUS MODULE_DIR SUFFIX [RESULTS]
//
// Each case runs on MODULE_DIR/NAME SUFFIX; cases of modules this build does
// not have are skipped. A refused call must raise the same error id, leave
// every output slot empty and let the next case run. After every case no array
// or memory block may be left alive. Error messages that differ in text are
// listed but do not make a case unequal. Prints "NAME equal/total" per module
// and writes the same as "NAME EQUAL TOTAL" lines to RESULTS. Exit status 0
// when every replayed case is equal and at least one was replayed.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testhost/corpus.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace {

bool file_exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) std::fclose(f);
    return f != nullptr;
}

struct Tally {
    long equal = 0, total = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: mexrun CORPUS MODULE_DIR SUFFIX [RESULTS]\n");
        return 2;
    }
    const std::string dir = argv[2], suffix = argv[3];
    std::vector<corpus::Case> cases;
    std::string error;
    if (!corpus::read_file(argv[1], cases, error)) {
        std::fprintf(stderr, "mexrun: %s\n", error.c_str());
        return 2;
    }

    std::map<std::string, std::unique_ptr<testhost::Module>> modules;  // nullptr: absent
    std::map<std::string, Tally> tally;
    long skipped = 0, refusals = 0, mismatches = 0, other_messages = 0;
    for (const corpus::Case& expected : cases) {
        auto found = modules.find(expected.module);
        if (found == modules.end()) {
            const std::string path = dir + "/" + expected.module + suffix;
            std::unique_ptr<testhost::Module> m;
            if (file_exists(path)) m = std::make_unique<testhost::Module>(path);
            found = modules.emplace(expected.module, std::move(m)).first;
        }
        if (!found->second) {
            ++skipped;
            continue;
        }
        corpus::Case got = expected;
        corpus::run(*found->second, got);
        std::string why;
        bool equal = corpus::same_outcome(expected, got, why);
        const testhost::Counters left = testhost::counters();
        if (equal && (left.arrays_live != 0 || left.blocks_live != 0)) {
            equal = false;
            why = "arrays or memory blocks left alive";
        }
        Tally& t = tally[expected.module];
        ++t.total;
        if (!got.ok) ++refusals;
        if (equal && got.error_message != expected.error_message && ++other_messages <= 20)
            std::printf("MESSAGE %s case %ld: \"%s\", where the corpus has \"%s\"\n",
                        expected.module.c_str(), t.total, got.error_message.c_str(),
                        expected.error_message.c_str());
        if (equal) {
            ++t.equal;
        } else if (++mismatches <= 20) {
            std::printf("DIFFERS %s case %ld: %s\n", expected.module.c_str(), t.total, why.c_str());
        }
    }

    std::unique_ptr<std::ofstream> results;
    if (argc == 5) results = std::make_unique<std::ofstream>(argv[4], std::ios::binary);
    long equal = 0, total = 0;
    for (const auto& [name, t] : tally) {
        std::printf("  %-16s %ld/%ld\n", name.c_str(), t.equal, t.total);
        if (results) *results << name << ' ' << t.equal << ' ' << t.total << '\n';
        equal += t.equal;
        total += t.total;
    }
    std::printf(
        "%zu modules, %ld of %ld cases equal bit for bit (%ld refused calls among them, "
        "%ld with another message), %ld cases of other builds' modules skipped\n",
        tally.size(), equal, total, refusals, other_messages, skipped);
    if (results && !*results) {
        std::fprintf(stderr, "mexrun: cannot write %s\n", argv[4]);
        return 2;
    }
    return total > 0 && equal == total ? 0 : 1;
}
