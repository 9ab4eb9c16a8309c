// Runs the fuzz harness without libFuzzer: every file of the given corpus
// directories (or files), then a fixed number of random inputs from a fixed
// seed. Used as a test in every tree, the sanitizer tree included.
//
//   fuzz_replay_FAMILY [--random COUNT] [--seed SEED] PATH...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    long random = 0;
    unsigned seed = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--random" && i + 1 < argc) {
            random = std::atol(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::atol(argv[++i]));
        } else if (std::filesystem::is_directory(a)) {
            for (const auto& entry : std::filesystem::directory_iterator(a))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(a);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const std::vector<uint8_t> b = read_bytes(f);
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    std::mt19937 rng(seed);
    std::vector<uint8_t> b;
    for (long i = 0; i < random; ++i) {
        b.resize(rng() % 1024);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    std::printf("replayed %zu corpus files and %ld random inputs\n", files.size(), random);
    return 0;
}
