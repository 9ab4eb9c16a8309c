// tests/golden/golden_table.h - the golden tables: calls of the modules with
// their inputs and the results the literal reference gives, as text.
//
//   # comment
//   case NAME NLHS
//   in  EXTENTS... : VALUES...     one line per input, in input order
//   out EXTENTS... : VALUES...     one line per output slot the host fills
//
// Values are doubles as 16 hexadecimal digits of their IEEE bit pattern,
// column-major. Every NaN in them is the processor's default NaN, so that the
// results compare bit for bit on every build.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

struct Array {
    std::vector<int32_t> dims;
    std::vector<double> values;
};

struct Case {
    std::string module;
    int nlhs = 1;
    std::vector<Array> inputs, outputs;
};

inline std::string hex(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(b));
    return text;
}

inline void write_array(std::ostream& out, const char* tag, const Array& a) {
    out << tag;
    for (int32_t e : a.dims) out << ' ' << e;
    out << " :";
    for (double x : a.values) out << ' ' << hex(x);
    out << '\n';
}

inline void write_case(std::ostream& out, const Case& c) {
    out << "case " << c.module << ' ' << c.nlhs << '\n';
    for (const Array& a : c.inputs) write_array(out, "in ", a);
    for (const Array& a : c.outputs) write_array(out, "out", a);
}

// Reads every case of one table; false with the line in `error` where it is
// not a table.
inline bool read_table(const std::string& path, std::vector<Case>& cases, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string tag;
        if (!(words >> tag) || tag[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number);
        if (tag == "case") {
            Case c;
            if (!(words >> c.module >> c.nlhs)) {
                error = where + ": a case needs a module name and an output count";
                return false;
            }
            cases.push_back(std::move(c));
            continue;
        }
        if ((tag != "in" && tag != "out") || cases.empty()) {
            error = where + ": unknown line";
            return false;
        }
        Array a;
        std::string word;
        while (words >> word && word != ":")
            a.dims.push_back(static_cast<int32_t>(std::stol(word)));
        while (words >> word) {
            const uint64_t b = std::stoull(word, nullptr, 16);
            double x;
            std::memcpy(&x, &b, sizeof x);
            a.values.push_back(x);
        }
        (tag == "in" ? cases.back().inputs : cases.back().outputs).push_back(std::move(a));
    }
    return true;
}

}  // namespace golden
