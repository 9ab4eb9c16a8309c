// config/help_template.h - fills a family's help template for one module.
//
// A template is the help text as the host shows it, with:
//   {EXPR}                 a value: a number (D, K, M, S, inputs, outputs and
//                          + - * of them), a word (name, NAME, family, Q,
//                          builds) or a function of words, numbers and
//                          'quoted text':
//                            list P FROM TO      P1, P2, ..., PTO
//                            join SEP FORM FROM TO  FORM for each #, joined by SEP
//                            chain SEP FORM N    join SEP FORM 1 D, or the first
//                                                SEP ... SEP the last past N
//                            arrays P / lhs P    P or P1, ..., PK / [P1, ..., PK]
//                            repeat TEXT N       TEXT, TEXT, ... (N times)
//                            tuple AT VALUE      D entries of 1, VALUE at AT
//                            plural N ONE MANY   ONE when N is 1
//                            modules FAMILY SAME the modules of FAMILY with the
//                                                same D, K and/or Q (SAME: DKQ)
//   @if EXPR / @elif / @else / @end     lines kept when EXPR holds (A == B,
//                          A != B, A > B, A < B, joined by "and")
//   @item TERM | TEXT      a definition: TERM in a column, TEXT wrapped beside it
//   @call TEXT             a call, wrapped after commas under its parenthesis
//   @code TEXT [## NOTE]   an example line (wrapped with ...), NOTE as a comment
//   @input ROLE | NAMES | TEXT  the names and what the signature cannot say of
//                          the inputs of ROLE (a role of the signature), for
//                          @inputs
//   @inputs                one definition per role of the module's signature,
//                          in its order: NAMES, then the role, the positions
//                          and how sizes are read (from the signature), then
//                          TEXT; a role without @input is an error
//   @refusal ID TEXT       what refusal ID means, for @errors
//   @errors                every refusal id of the module's signature with its
//                          text: a missing text is an error
//   @block NAME / @endblock, @use NAME  text shared by the templates
//   @title TEXT, @contents TEXT         the family's heading and the module's
//                          line in Contents.m
//   @row KIND | POINTS | OUTPUT        the module's row of the README's table
//                          of modules: what it is, its query points and the
//                          shape of each output
// Other lines longer than 79 characters are wrapped at spaces, under their
// own indentation. The @code lines come again at the end of the file, after
// the help (a blank line ends what help shows), as Octave's test block: the
// last one asserted, and a call without inputs as its refusal.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "built_modules.h"

namespace help_template {

constexpr std::size_t width = 79;

// Wraps `text` after `lead`, continuing under `next`, at spaces (code: after
// a comma or semicolon where it can, ending each broken line with `tail`).
inline std::string wrap(const std::string& lead, const std::string& next, const std::string& text,
                        std::size_t room = width, const std::string& tail = "") {
    std::string out, prefix = lead, rest = text;
    while (prefix.size() + rest.size() > room) {
        const std::size_t last = room - prefix.size() - tail.size();
        std::size_t cut = std::string::npos;
        if (!tail.empty())
            for (std::size_t at = rest.find(' '); at != std::string::npos && at <= last;
                 at = rest.find(' ', at + 1))
                if (rest[at - 1] == ',' || rest[at - 1] == ';') cut = at;
        if (cut == std::string::npos) cut = rest.rfind(' ', last);
        if (cut == std::string::npos || cut == 0) cut = rest.find(' ');
        if (cut == std::string::npos) break;
        out += prefix + rest.substr(0, cut) + tail + "\n";
        rest = rest.substr(rest.find_first_not_of(' ', cut));
        prefix = next;
    }
    return out + prefix + rest + "\n";
}

class Module {
public:
    Module(const ModuleConfig& c, const std::vector<ModuleConfig>& all) : c_(c), all_(all) {
        const mexapi::Signature& s = c.signature;
        numbers_ = {{"D", c.d},
                    {"K", c.k},
                    {"inputs", s.inputs()},
                    {"outputs", s.outputs},
                    {"M", c.q == '1' || c.q == '2' ? c.q - '0' : 0}};
        numbers_["S"] = c.q == '1' || c.q == '2' ? c.d - numbers_["M"] : 0;
        std::string upper = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        words_ = {{"name", c.name},
                  {"NAME", upper},
                  {"family", c.family},
                  {"Q", c.q == '0' ? "-" : std::string(1, c.q)},
                  {"builds", std::string(c.builds) == "32,64" ? "32-bit and 64-bit"
                             : std::string(c.builds) == "-"
                                 ? "none (the release archives carry every module)"
                                 : std::string(c.builds) + "-bit only"}};
    }

    // The whole help text of the module from its family's template lines.
    std::string fill(const std::vector<std::string>& lines, std::string* title,
                     std::string* contents, std::string* row = nullptr) {
        std::string out;
        std::vector<bool> keep{true}, taken{true};
        std::map<std::string, std::string> refusals;
        std::map<std::string, std::pair<std::string, std::string>> inputs;
        example_.clear();
        for (const std::string& line : lines) {
            const std::string directive = word(line, 0);
            const std::string rest = after(line, directive);
            if (directive == "@if") {
                const bool on = keep.back() && holds(rest);
                keep.push_back(on);
                taken.push_back(on);
            } else if (directive == "@elif") {
                keep.back() = keep[keep.size() - 2] && !taken.back() && holds(rest);
                if (keep.back()) taken.back() = true;
            } else if (directive == "@else") {
                keep.back() = keep[keep.size() - 2] && !taken.back();
            } else if (directive == "@end") {
                keep.pop_back();
                taken.pop_back();
            } else if (!keep.back()) {
                continue;
            } else if (directive == "@refusal") {
                refusals[word(rest, 0)] = expand(after(rest, word(rest, 0)));
            } else if (directive == "@errors") {
                out += errors(refusals);
            } else if (directive == "@input") {
                const std::size_t a = rest.find(" | "), b = rest.find(" | ", a + 3);
                if (a == std::string::npos || b == std::string::npos)
                    throw std::runtime_error("@input needs ROLE | NAMES | TEXT: " + line);
                inputs[rest.substr(0, a)] = {expand(rest.substr(a + 3, b - a - 3)),
                                             expand(rest.substr(b + 3))};
            } else if (directive == "@inputs") {
                out += input_items(inputs);

            } else if (directive == "@title") {
                if (title) *title = expand(rest);
            } else if (directive == "@contents") {
                if (contents) *contents = expand(rest);
            } else if (directive == "@row") {
                if (row) *row = expand(rest);
            } else if (directive == "@item") {
                const std::size_t bar = rest.find(" | ");
                out += item(expand(rest.substr(0, bar)), expand(rest.substr(bar + 3)));
            } else if (directive == "@call") {
                const std::string call = expand(rest);
                out += wrap("%   ", "%" + std::string(call.find('(') + 4, ' '), call);
            } else if (directive == "@code") {
                out += code(rest);
            } else {
                const std::string text = expand(line);
                const std::size_t indent = text.find_first_not_of("% ");
                // A list item ("- ...") continues under its text.
                const std::string next =
                    indent == std::string::npos
                        ? ""
                        : text.substr(0, indent) + (text.compare(indent, 2, "- ") == 0 ? "  " : "");
                out += text.size() <= width || indent == std::string::npos
                           ? text + "\n"
                           : wrap(text.substr(0, indent), next, text.substr(indent));
            }
        }
        if (keep.size() != 1) throw std::runtime_error("an @if without its @end");
        // Every help file ends with its example as Octave's test block.
        out += example_block();
        return out;
    }

private:
    static std::string word(const std::string& s, std::size_t n) {
        std::istringstream in(s);
        std::string w;
        for (std::size_t i = 0; i <= n; ++i)
            if (!(in >> w)) return "";
        return w;
    }
    static std::string after(const std::string& s, const std::string& w) {
        const std::size_t at = s.find(w);
        if (w.empty() || at == std::string::npos) return s;
        const std::size_t from = s.find_first_not_of(' ', at + w.size());
        return from == std::string::npos ? "" : s.substr(from);
    }

    // A definition list entry: the term in a column of 14, the text beside it.
    static std::string item(const std::string& term, const std::string& text) {
        const std::string blank = "%     " + std::string(14, ' ');
        if (term.size() >= 14) return "%     " + term + "\n" + wrap(blank, blank, text);
        return wrap("%     " + term + std::string(14 - term.size(), ' '), blank, text);
    }

    // How the signature reads the sizes of a group's inputs, in a few words.
    static std::string reading_words(const mexapi::InputGroup& g) {
        switch (g.reading) {
            case mexapi::Reading::columns: return "length = columns";
            case mexapi::Reading::leading:
                return g.extents == 1 ? "length = rows"
                                      : "sizes = first " + std::to_string(g.extents) + " extents";
            case mexapi::Reading::rows: return "length = rows";
            case mexapi::Reading::value: return "first element";
            case mexapi::Reading::derived: return "values in column-major order";
        }
        return "";
    }

    // The input definitions: consecutive groups of one role make one entry.
    std::string input_items(
        const std::map<std::string, std::pair<std::string, std::string>>& texts) {
        const mexapi::Signature& s = c_.signature;
        std::string out;
        for (int g = 0; g < s.group_count;) {
            int last = g, count = 0;
            while (last < s.group_count && std::string(s.groups[last].role) == s.groups[g].role)
                count += s.groups[last++].count;
            if (count == 0) {
                g = last;
                continue;
            }
            int lead = g;  // the first group of the role with inputs gives the reading
            while (s.groups[lead].count == 0) ++lead;
            const std::string role = s.groups[g].role;
            const auto text = texts.find(role);
            if (text == texts.end())
                throw std::runtime_error(std::string(c_.name) + ": no @input text for the role " +
                                         role);
            const int first = s.first(lead), end = first + count - 1;
            std::string words = role + (count > 1 ? "s (inputs " + std::to_string(first) + ".." +
                                                        std::to_string(end)
                                                  : " (input " + std::to_string(first));
            words += "; " + reading_words(s.groups[lead]);
            bool more = false;  // later groups of the role, read as their own
            for (int later = lead + 1; later < last; ++later)
                more = more || s.groups[later].count > 0;
            if (more && s.groups[lead].reading != mexapi::Reading::derived)
                words += " of the first, the others values in column-major order";
            out += item(text->second.first, words + "): " + text->second.second);
            g = last;
        }
        return out;
    }

    // The example as Octave's test block, after the help block (a blank line
    // ends what help shows), and one refusal.
    std::string example_block() const {
        if (example_.empty()) return "";
        std::string out = "\n%!test\n";
        for (std::size_t i = 0; i + 1 < example_.size(); ++i) out += "%! " + example_[i] + "\n";
        out += "%! assert(" + example_.back() + ")\n";
        out += "%!error id=" + std::string(c_.name) + ":notEnoughInputs " + c_.name + "()\n";
        return out;
    }

    std::string code(const std::string& rest) {
        const std::size_t note = rest.find(" ## ");
        const std::string text = expand(rest.substr(0, note));
        example_.push_back(text);
        if (note == std::string::npos && 6 + text.size() > 75 &&
            text.find(";  ") != std::string::npos) {
            // Statements side by side: as many on a line as fit.
            std::string out, line;
            for (std::size_t at = 0; at < text.size();) {
                std::size_t end = text.find(";  ", at);
                end = end == std::string::npos ? text.size() : end + 1;
                const std::string statement = text.substr(at, end - at);
                if (!line.empty() && 6 + line.size() + 2 + statement.size() > width) {
                    out += "%     " + line + "\n";
                    line.clear();
                }
                line += (line.empty() ? "" : "  ") + statement;
                at = text.find_first_not_of(' ', end);
                if (at == std::string::npos) break;
            }
            return out + "%     " + line + "\n";
        }
        if (note == std::string::npos)
            return wrap("%     ", "%" + std::string(text.find('(') + 6, ' '), text, 75, " ...");
        const std::string padded = text + std::string(text.size() < 38 ? 38 - text.size() : 0, ' ');
        return "%     " + padded + " % " + expand(rest.substr(note + 4)) + "\n";
    }

    std::string errors(const std::map<std::string, std::string>& texts) {
        std::vector<std::string> ids(std::begin(mexapi::shared_refusals),
                                     std::end(mexapi::shared_refusals));
        // The family's own after the shared ones about the inputs, before those about sizes.
        for (int i = 0; i < c_.signature.refusal_count; ++i)
            ids.insert(ids.end() - 2, c_.signature.refusals[i]);
        std::size_t column = 0;
        for (const std::string& id : ids)
            column = std::max(column, std::string(c_.name).size() + id.size() + 3);
        std::string out;
        for (const std::string& id : ids) {
            const auto text = texts.find(id);
            if (text == texts.end())
                throw std::runtime_error(std::string(c_.name) + ": no @refusal text for " + id);
            const std::string term = std::string(c_.name) + ":" + id;
            out += wrap("%     " + term + std::string(column - term.size(), ' '),
                        "%     " + std::string(column, ' '), text->second);
        }
        return out;
    }

    // {EXPR} replaced throughout.
    std::string expand(const std::string& s) {
        std::string out;
        for (std::size_t at = 0; at < s.size();) {
            const std::size_t open = s.find('{', at);
            if (open == std::string::npos) {
                out += s.substr(at);
                break;
            }
            const std::size_t close = s.find('}', open);
            if (close == std::string::npos) throw std::runtime_error("an unclosed { in: " + s);
            out += s.substr(at, open - at) + value(s.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        return out;
    }

    std::vector<std::string> arguments(const std::string& s) {
        std::vector<std::string> a;
        for (std::size_t at = s.find_first_not_of(' '); at != std::string::npos;
             at = s.find_first_not_of(' ', at)) {
            if (s[at] == '\'') {
                const std::size_t end = s.find('\'', at + 1);
                a.push_back(s.substr(at + 1, end - at - 1));
                at = end + 1;
            } else {
                const std::size_t end = s.find(' ', at);
                a.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
                at = end;
            }
            if (at == std::string::npos) break;
        }
        return a;
    }

    // An integer expression of numbers and variables with + - * (* first).
    long number(const std::string& e) {
        long sum = 0, term = 1;
        int sign = 1;
        std::string token;
        auto flush = [&](char next) {
            const auto var = numbers_.find(token);
            char* end = nullptr;
            const long v =
                var != numbers_.end() ? var->second : std::strtol(token.c_str(), &end, 10);
            if (var == numbers_.end() && (token.empty() || *end != '\0'))
                throw std::runtime_error("not a number: " + e);
            term *= v;
            token.clear();
            if (next != '*') {
                sum += sign * term;
                term = 1;
                sign = next == '-' ? -1 : 1;
            }
        };
        for (char ch : e) {
            if (ch == ' ') continue;
            if ((ch == '+' || ch == '-' || ch == '*') && !token.empty())
                flush(ch);
            else
                token += ch;
        }
        flush('\0');
        return sum;
    }
    bool is_number(const std::string& e) {
        try {
            number(e);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    bool holds(const std::string& condition) {
        std::size_t at = 0;
        for (;;) {
            const std::size_t next = condition.find(" and ", at);
            const std::string one =
                condition.substr(at, next == std::string::npos ? std::string::npos : next - at);
            const std::vector<std::string> a = arguments(one);
            if (a.size() != 3) throw std::runtime_error("not a condition: " + condition);
            const std::string l = words_.count(a[0]) ? words_.at(a[0]) : a[0];
            const std::string r = words_.count(a[2]) ? words_.at(a[2]) : a[2];
            bool ok;
            if (is_number(a[0]) && is_number(a[2])) {
                const long x = number(a[0]), y = number(a[2]);
                ok = a[1] == "==" ? x == y : a[1] == "!=" ? x != y : a[1] == ">" ? x > y : x < y;
            } else {
                ok = a[1] == "==" ? l == r : l != r;
            }
            if (!ok) return false;
            if (next == std::string::npos) return true;
            at = next + 5;
        }
    }

    std::string list(const std::string& sep, const std::string& form, long from, long to) {
        std::string out;
        for (long i = from; i <= to; ++i) {
            std::string one = form;
            for (std::size_t at; (at = one.find('#')) != std::string::npos;)
                one.replace(at, 1, std::to_string(i));
            out += (i == from ? "" : sep) + one;
        }
        return out;
    }

    std::string value(const std::string& e) {
        const std::vector<std::string> a = arguments(e);
        if (a.empty()) throw std::runtime_error("an empty {}");
        const std::string& f = a[0];
        const long K = c_.k;
        if (a.size() == 1 && words_.count(f)) return words_.at(f);
        if (f == "list") return list(", ", a[1] + "#", number(a[2]), number(a[3]));
        if (f == "join") return list(a[1], a[2], number(a[3]), number(a[4]));
        if (f == "chain")
            return c_.d <= number(a[3]) ? list(a[1], a[2], 1, c_.d)
                                        : list(a[1], a[2], 1, 1) + a[1] + "..." + a[1] +
                                              list(a[1], a[2], c_.d, c_.d);
        if (f == "arrays") return K == 1 ? a[1] : list(", ", a[1] + "#", 1, K);
        if (f == "lhs") return K == 1 ? a[1] : "[" + list(", ", a[1] + "#", 1, K) + "]";
        if (f == "repeat") return list(", ", a[1], 1, number(a[2]));
        if (f == "plural") return number(a[1]) == 1 ? a[2] : a[3];
        if (f == "tuple") {
            std::string out;
            for (long d = 1; d <= c_.d; ++d)
                out += (d == 1 ? "" : ", ") + (d == number(a[1]) ? a[2] : std::string("1"));
            return out;
        }
        if (f == "modules") {
            std::string out;
            for (const ModuleConfig& m : all_) {
                const std::string same = a.size() > 2 ? a[2] : "";
                if (a[1] != m.family || (same.find('D') != std::string::npos && m.d != c_.d) ||
                    (same.find('K') != std::string::npos && m.k != c_.k) ||
                    (same.find('Q') != std::string::npos && m.q != c_.q))
                    continue;
                out += (out.empty() ? "" : ", ") + std::string(m.name);
            }
            return out;
        }
        return std::to_string(number(e));
    }

    const ModuleConfig& c_;
    const std::vector<ModuleConfig>& all_;
    std::map<std::string, long> numbers_;
    std::map<std::string, std::string> words_;
    std::vector<std::string> example_;  // the @code lines, unwrapped
};

}  // namespace help_template
