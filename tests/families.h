// tests/families.h - the families as the shared tests meet them, from the
// generated registry (test_registry.h, written by cmake/modules.cmake from
// each folder's family.cmake): which family words exist, the golden tables,
// and with_family(word, visit), which hands visit the family's TESTING
// type (tests/registry/family_testing.h). No shared test names a family.
#pragma once
#include <string>
#include <vector>

#include "test_registry.h"

namespace test_families {

using test_registry::FamilyEntry;
using test_registry::with_family;

// The row of a family word, or nullptr for a word no family registers.
inline const FamilyEntry* find_family(const std::string& word) {
    for (const FamilyEntry& f : test_registry::families)
        if (word == f.word) return &f;
    return nullptr;
}

// The family words, in the order of their registration.
inline std::vector<const char*> family_words() {
    std::vector<const char*> words;
    for (const FamilyEntry& f : test_registry::families) words.push_back(f.word);
    return words;
}

// The golden tables, each once, in the order of the families: a table is
// named after its folder and kept there as FOLDER/golden.txt.
inline std::vector<std::string> golden_tables() {
    std::vector<std::string> tables;
    for (const FamilyEntry& f : test_registry::families) {
        bool seen = false;
        for (const std::string& t : tables) seen = seen || t == f.folder;
        if (!seen) tables.push_back(f.folder);
    }
    return tables;
}

}  // namespace test_families
