// tests/fuzz/byte_source.h - a fuzz input read as a stream of decisions.
//
// Every choice the call builders make takes the next byte; once the input is
// used up every byte reads as 0, which always means the plain choice (a valid
// input of the first kind, the smallest size). So a short input is a simple
// valid call, and the fuzzer's mutations change one decision at a time. Tests
// that want random calls fill the bytes from a seeded generator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace fuzz_calls {

class ByteSource {
public:
    ByteSource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteSource(const std::vector<uint8_t>& bytes)
        : data_(bytes.data()), size_(bytes.size()) {}

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // 0 .. n - 1, for n <= 65536.
    uint32_t below(uint32_t n) {
        if (n <= 1) return 0;
        const uint32_t b = n <= 256 ? byte() : (static_cast<uint32_t>(byte()) << 8) | byte();
        return b % n;
    }
    // True with probability about p / 256 (never for an exhausted input).
    bool chance(uint32_t p) { return byte() >= 256 - p; }
    double raw_double() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(byte()) << (8 * i);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    // A fraction in [0, 1] from two bytes.
    double fraction() { return static_cast<double>(below(65536)) / 65535.0; }
    bool exhausted() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Bytes from a seeded generator, for tests that build random valid calls.
inline std::vector<uint8_t> random_bytes(std::mt19937& rng, std::size_t count) {
    std::vector<uint8_t> b(count);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace fuzz_calls
