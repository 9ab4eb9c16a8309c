// mexapi/signature.h - the words a family uses to describe its modules once:
// the role of every input by position, how each input's sizes are read, the
// outputs and their shape, and the family's own refusal ids.
//
// A family's header gives `constexpr mexapi::Signature signature(int D, int K,
// char Q)` (Q as in config/modules.table). Its entries read their inputs at
// the positions it states; the help generator, modules.tsv, the fuzz model,
// the case corpus and the size tests take the positions from it too.
#pragma once

namespace mexapi {

// How a module takes sizes from an input (the words of the help texts).
enum class Reading {
    columns,  // Columns: the number of columns, a row vector's length
    leading,  // Leading dimensions: the first `extents` entries of the dimension vector
    rows,     // the number of rows (the direct form's length of a column)
    value,    // Value: the first element
    derived,  // Derived: as many values as sizes read from other inputs make
};

inline constexpr const char* reading_name(Reading r) {
    switch (r) {
        case Reading::columns: return "columns";
        case Reading::leading: return "leading";
        case Reading::rows: return "rows";
        case Reading::value: return "value";
        case Reading::derived: return "derived";
    }
    return "?";
}

// Inputs next to each other that play one role.
struct InputGroup {
    const char* role = "";  // as messages name it: "grid vector"
    int count = 0;          // inputs in the group (0: none for this module)
    Reading reading = Reading::value;
    int extents = 0;  // Reading::leading: how many extents are read
};

// The refusal ids every module shares; a family lists only its own.
inline constexpr const char* shared_refusals[] = {"notEnoughInputs", "tooManyOutputs",
                                                  "notRealDouble",   "arrayTooShort",
                                                  "sizeTooLarge",    "outOfMemory"};

struct Signature {
    static constexpr int max_groups = 10, max_refusals = 4;
    const char* family = "";
    InputGroup groups[max_groups] = {};
    int group_count = 0;
    int outputs = 0;         // K: at most this many outputs, one per array
    int output_extents = 0;  // extents of every output (m; m1 x m2; p1 .. p_{D+1}; n1 .. nD)
    const char* refusals[max_refusals] = {};  // the family's own ids
    int refusal_count = 0;
    // Whether a module reads inputs after inputs(), by rules of its family's
    // own (another form of its inputs, an optional last one); a module
    // without them ignores every input after inputs().
    bool optional_inputs = false;

    constexpr Signature& add(const char* role, int count, Reading reading, int extents = 0) {
        groups[group_count++] = InputGroup{role, count, reading, extents};
        return *this;
    }
    constexpr Signature& refuses(const char* id) {
        refusals[refusal_count++] = id;
        return *this;
    }
    // The inputs every call reads: every input after them is ignored,
    // unless optional_inputs.
    constexpr int inputs() const {
        int n = 0;
        for (int g = 0; g < group_count; ++g) n += groups[g].count;
        return n;
    }
    // Position (1-based, as the user counts) of group g's first input.
    constexpr int first(int g) const {
        int k = 1;
        for (int i = 0; i < g; ++i) k += groups[i].count;
        return k;
    }
    // Index into the call's inputs (0-based) of input i (0-based) of group g.
    constexpr int index(int g, int i = 0) const { return first(g) - 1 + i; }
    // The group of input `position` (1-based), or -1 past the last one read.
    constexpr int group_at(int position) const {
        for (int g = 0; g < group_count; ++g)
            if (position >= first(g) && position < first(g) + groups[g].count) return g;
        return -1;
    }
};

}  // namespace mexapi
