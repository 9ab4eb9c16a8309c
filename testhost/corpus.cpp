/*
 * Turns module calls and their outcomes into a byte-exact file and back, replays them and compares
 * the results. Writer and Reader mirror each other field by field, as do write_file and read_file,
 * so a change of layout on one side needs the same change on the other. In a replay, run builds
 * host arrays from a case's inputs, calls the module and overwrites the outcome stored in that
 * same case. same_outcome then compares two cases, so the caller must keep the recorded case apart
 * from the one it runs.
 */
#include "testhost/corpus.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace corpus {
namespace {

// Eight characters without a terminating zero, so sizeof magic is both the number of bytes
// compared and the offset of the case count.
const char magic[8] = {'G', 'M', 'X', 'C', 'O', 'R', 'P', '1'};
constexpr uint32_t complex_flag = 1, sparse_flag = 2;

// Serialisation into a byte buffer, independent of the machine's byte order.
struct Writer {
    std::vector<unsigned char> bytes;
    void u32(uint32_t v) {
        // The lowest byte goes first: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double x) {
        uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(b >> (8 * i)));
    }
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void array(const Array& a) {
        i32(a.class_id);
        u32((a.complex ? complex_flag : 0) | (a.sparse ? sparse_flag : 0));
        u32(static_cast<uint32_t>(a.dims.size()));
        for (int32_t d : a.dims) i32(d);
        u32(static_cast<uint32_t>(a.values.size()));
        for (double x : a.values) f64(x);
    }
};

// The first short read sets failed. From then on numbers read as 0 and strings as empty, and `at`
// stays put, so a caller can read a whole record and test failed once afterwards. It only refers
// to the bytes, which must outlive it.
struct Reader {
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
    bool failed = false;
    bool have(std::size_t n) {
        // `at` never passes the end, so this subtraction cannot wrap, whereas at + n could with a
        // 32-bit size_t and a huge length from a damaged file.
        if (failed || bytes.size() - at < n) failed = true;
        return !failed;
    }
    uint32_t u32() {
        if (!have(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64() {
        if (!have(8)) return 0;
        uint64_t b = 0;
        for (int i = 0; i < 8; ++i) b |= static_cast<uint64_t>(bytes[at++]) << (8 * i);
        double x;
        std::memcpy(&x, &b, sizeof x);
        return x;
    }
    std::string str() {
        const uint32_t n = u32();
        if (!have(n)) return {};
        std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        return s;
    }
    // A count of items of at least `size` bytes each that the rest can hold.
    uint32_t count(std::size_t size) {
        const uint32_t n = u32();
        // Checked before the caller resizes anything, so a damaged count cannot ask for a huge
        // allocation. With 20 bytes left and a size of 8, 20 / 8 gives 2 and a count of 3 fails.
        // Dividing also avoids an overflow of n * size.
        if (!failed && n > (bytes.size() - at) / size) failed = true;
        return failed ? 0 : n;
    }
    Array array() {
        Array a;
        a.class_id = i32();
        const uint32_t flags = u32();
        a.complex = (flags & complex_flag) != 0;
        a.sparse = (flags & sparse_flag) != 0;
        a.dims.resize(count(4));
        for (int32_t& d : a.dims) d = i32();
        a.values.resize(count(8));
        for (double& x : a.values) x = f64();
        return a;
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool read_bytes(const std::string& path, std::vector<unsigned char>& bytes) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    unsigned char block[1 << 16];
    std::size_t n;
    bytes.clear();
    while ((n = std::fread(block, 1, sizeof block, f.get())) > 0)
        bytes.insert(bytes.end(), block, block + n);
    return true;
}

uint64_t bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The host lists no trailing extents of 1 beyond the second.
std::vector<int32_t> listed(std::vector<int32_t> d) {
    while (d.size() > 2 && d.back() == 1) d.pop_back();
    while (d.size() < 2) d.push_back(1);
    return d;
}

bool same_array(const Array& a, const Array& b, std::string& why) {
    char text[160];
    if (a.class_id != b.class_id || a.complex != b.complex || a.sparse != b.sparse) {
        why = "class or complexity differs";
        return false;
    }
    // Both sides are brought to one form first: {3, 1, 1} and {3, 1} both become {3, 1}, and an
    // empty list becomes {1, 1}.
    if (listed(a.dims) != listed(b.dims)) {
        why = "dimensions differ";
        return false;
    }
    // Runs to the end of the longer list and takes 0.0 for a value the shorter one lacks, so {5,
    // 0} equals {5}.
    const std::size_t n = a.values.size() > b.values.size() ? a.values.size() : b.values.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = i < a.values.size() ? a.values[i] : 0.0;
        const double y = i < b.values.size() ? b.values[i] : 0.0;
        // Comparing bits makes a NaN equal to an identical NaN, which == would not, and tells 0.0
        // from -0.0, which == would not either.
        if (bits(x) != bits(y)) {
            std::snprintf(
                text, sizeof text, "value %lu: %.17g (%016llx) expected, %.17g (%016llx) got",
                static_cast<unsigned long>(i + 1), x, static_cast<unsigned long long>(bits(x)), y,
                static_cast<unsigned long long>(bits(y)));
            why = text;
            return false;
        }
    }
    return true;
}

}  // namespace

bool write_file(const std::string& path, const std::vector<Case>& cases, std::string& error) {
    Writer w;
    w.bytes.insert(w.bytes.end(), magic, magic + sizeof magic);
    w.u32(static_cast<uint32_t>(cases.size()));
    for (const Case& c : cases) {
        w.str(c.module);
        w.i32(c.nlhs);
        w.u32(static_cast<uint32_t>(c.inputs.size()));
        for (const Array& a : c.inputs) w.array(a);
        w.u32(c.ok ? 1 : 0);
        w.str(c.error_id);
        w.str(c.error_message);
        w.u32(static_cast<uint32_t>(c.outputs.size()));
        for (const Slot& s : c.outputs) {
            w.u32(s.present ? 1 : 0);
            if (s.present) w.array(s.array);
        }
    }
    // Opening with "wb" empties the file, so the old contents must be read and compared before
    // that. If there is no old file, read_bytes returns false and the file is written.
    std::vector<unsigned char> old;
    if (read_bytes(path, old) && old == w.bytes) return true;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f || std::fwrite(w.bytes.data(), 1, w.bytes.size(), f.get()) != w.bytes.size()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool read_file(const std::string& path, std::vector<Case>& cases, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!read_bytes(path, bytes)) {
        error = "cannot open " + path;
        return false;
    }
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        error = path + " is not a case corpus";
        return false;
    }
    Reader r{bytes, sizeof magic};
    const uint32_t count = r.count(1);
    cases.clear();
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        Case c;
        c.module = r.str();
        c.nlhs = r.i32();
        // The smallest array is 16 bytes: class, flags, ndims and value_count at 4 bytes each,
        // with no extents or values. For the output slots below the minimum is the 4-byte present
        // flag alone. These sizes must follow any change of the layout.
        c.inputs.resize(r.count(16));
        for (Array& a : c.inputs) a = r.array();
        c.ok = r.u32() != 0;
        c.error_id = r.str();
        c.error_message = r.str();
        c.outputs.resize(r.count(4));
        for (Slot& s : c.outputs) {
            s.present = r.u32() != 0;
            if (s.present) s.array = r.array();
        }
        cases.push_back(std::move(c));
    }
    // Bytes left over after the last case are refused just like missing ones. On this failure
    // `cases` still holds what was read so far, perhaps with an incomplete last case, so use it
    // only when the result is true.
    if (r.failed || r.at != bytes.size()) {
        error = path + " is truncated or damaged";
        return false;
    }
    return true;
}

Array doubles(std::vector<int32_t> dims, std::vector<double> values) {
    Array a;
    a.dims = std::move(dims);
    a.values = std::move(values);
    return a;
}

testhost::Handle make_input(const Array& a) {
    // The order of the tests decides: sparse comes before complex, and both before the class. The
    // sparse branch needs two extents, as at() throws when there are fewer.
    if (a.sparse) return testhost::make_sparse(a.dims.at(0), a.dims.at(1));
    if (a.complex) return testhost::make_complex(a.dims);
    if (a.class_id != testhost::double_class)
        return testhost::make_class(static_cast<testhost::ClassId>(a.class_id), a.dims);
    return testhost::make_double(a.dims, a.values);
}

Array capture(testhost::Handle h) {
    Array a;
    a.class_id = testhost::class_of(h);
    a.dims = testhost::dimensions(h);
    a.values = testhost::values(h);
    return a;
}

void run(const testhost::Module& module, Case& c) {
    std::vector<testhost::Handle> in;
    for (const Array& a : c.inputs) in.push_back(make_input(a));
    const testhost::Outcome outcome = module.call(c.nlhs, in);
    c.ok = outcome.ok;
    c.error_id = outcome.ok ? std::string() : outcome.error.id;
    c.error_message = outcome.ok ? std::string() : outcome.error.message;
    c.outputs.clear();
    // Slots are walked after a refused call too, so arrays that the module had stored before its
    // error are recorded and released. capture has to come before destroy, because it reads the
    // array through the handle.
    for (testhost::Handle h : outcome.outputs) {
        Slot s;
        s.present = h != 0;
        if (s.present) s.array = capture(h);
        c.outputs.push_back(std::move(s));
        testhost::destroy(h);
    }
    for (testhost::Handle h : in) testhost::destroy(h);
}

bool same_outcome(const Case& expected, const Case& got, std::string& why) {
    if (expected.ok != got.ok) {
        why = expected.ok ? "refused (" + got.error_id + ") where it should compute"
                          : "computed where it should refuse with " + expected.error_id;
        return false;
    }
    if (expected.error_id != got.error_id) {
        why = "error id " + got.error_id + ", expected " + expected.error_id;
        return false;
    }
    if (expected.outputs.size() != got.outputs.size()) {
        why = "number of output slots differs";
        return false;
    }
    for (std::size_t k = 0; k < expected.outputs.size(); ++k) {
        const Slot &e = expected.outputs[k], &g = got.outputs[k];
        if (e.present != g.present) {
            why = "output " + std::to_string(k + 1) + (e.present ? " missing" : " unexpected");
            return false;
        }
        if (e.present && !same_array(e.array, g.array, why)) {
            // same_array has already put its reason in `why`; the slot number, counted from 1,
            // goes in front, as in "output 2: dimensions differ".
            why = "output " + std::to_string(k + 1) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace corpus
