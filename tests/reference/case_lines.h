// tests/reference/case_lines.h - the lines of a committed table of cases that
// hold a case: every line but empty ones and comments (starting with '#').
// A file that cannot be read gives no lines.
#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace test_cases {

inline std::vector<std::string> case_lines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

}  // namespace test_cases
