// tests/families.h - the family words of config/modules.table as the tests
// meet them: which families exist, which take gridlin's inputs, and the
// golden table each family's cases are kept in. A new family is a row here.
#pragma once
#include <string>
#include <vector>

namespace test_families {

enum class Family { gridlin, gridlind, gridlinr, orthoeval, orthocoef };

struct FamilyInfo {
    Family family;
    const char* word;          // the table's family word
    const char* golden_table;  // tests/golden/<this>.txt
    bool grid_inputs;          // gridlin's inputs: grid vectors, coordinates, queries, node arrays
};

inline constexpr FamilyInfo families[] = {
    {Family::gridlin, "gridlin", "gridlin", true},
    {Family::gridlind, "gridlind", "gridlin", true},  // the direct form shares the copying form's table
    {Family::gridlinr, "gridlinr", "gridlinr", true},
    {Family::orthoeval, "orthoeval", "orthoeval", false},
    {Family::orthocoef, "orthocoef", "orthocoef", false},
};

// The row of a family word, or nullptr for a word no test knows.
inline const FamilyInfo* find_family(const std::string& word) {
    for (const FamilyInfo& f : families)
        if (word == f.word) return &f;
    return nullptr;
}

inline const FamilyInfo& info(Family family) {
    for (const FamilyInfo& f : families)
        if (f.family == family) return f;
    return families[0];
}

// The family words, in the order of the rows above.
inline std::vector<const char*> family_words() {
    std::vector<const char*> words;
    for (const FamilyInfo& f : families) words.push_back(f.word);
    return words;
}

// The golden tables, each once, in the order of the families.
inline std::vector<std::string> golden_tables() {
    std::vector<std::string> tables;
    for (const FamilyInfo& f : families) {
        bool seen = false;
        for (const std::string& t : tables) seen = seen || t == f.golden_table;
        if (!seen) tables.push_back(f.golden_table);
    }
    return tables;
}

}  // namespace test_families
