// tests/limits/repeated_region.h - a region of up to 2^31 - 1 doubles (16 GB
// of addresses) backed by 4 MB: one memory file mapped again and again over a
// reserved range, with an inaccessible page before and after it.
//
// Region element i is file element (i + shift) mod period, so the region's
// values repeat with the period, and writing one element writes every element
// of its class. A kernel that reads or writes past either end of the region
// faults on the guard pages. Only the pages a test touches take memory.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace limits_test {

class RepeatedRegion {
public:
    static constexpr size_t file_bytes = size_t(4) << 20;
    static constexpr uint64_t period = file_bytes / sizeof(double);

    explicit RepeatedRegion(uint64_t count) {
        const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        const uint64_t bytes = count * sizeof(double);
        const uint64_t span = (bytes + page - 1) / page * page;  // the last element ends a page
        reserved_ = span + 2 * page;
        fd_ = memfd_create("repeated_region", 0);
        if (fd_ < 0 || ftruncate(fd_, file_bytes) != 0) fail("memfd");
        void* base =
            mmap(nullptr, reserved_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) fail("reserve");
        base_ = static_cast<char*>(base);
        for (uint64_t offset = 0; offset < span; offset += file_bytes) {
            const uint64_t length = span - offset < file_bytes ? span - offset : file_bytes;
            if (mmap(base_ + page + offset, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
                     fd_, 0) == MAP_FAILED)
                fail("map");
        }
        void* file = mmap(nullptr, file_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (file == MAP_FAILED) fail("map the file");
        file_ = static_cast<double*>(file);
        shift_ = (span - bytes) / sizeof(double);
        data_ = reinterpret_cast<double*>(base_ + page) + shift_;
    }
    ~RepeatedRegion() {
        munmap(file_, file_bytes);
        munmap(base_, reserved_);
        close(fd_);
    }
    RepeatedRegion(const RepeatedRegion&) = delete;
    RepeatedRegion& operator=(const RepeatedRegion&) = delete;

    double* data() const { return data_; }
    // The file's elements, one copy of every class.
    double* file() const { return file_; }
    // The file element behind region element i.
    uint64_t file_index(uint64_t i) const { return (i + shift_) % period; }

private:
    [[noreturn]] static void fail(const char* what) {
        throw std::runtime_error(std::string("repeated region: ") + what + " failed");
    }
    int fd_ = -1;
    char* base_ = nullptr;
    uint64_t reserved_ = 0, shift_ = 0;
    double* file_ = nullptr;
    double* data_ = nullptr;
};

}  // namespace limits_test
