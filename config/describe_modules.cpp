// describe_modules - writes what the families' signatures say about every
// module of config/modules.table: modules.tsv for the tools in other
// languages, and the help files from the families' templates.
//
//   describe_modules tsv FILE
//   describe_modules help OUT_DIR COMMON FAMILY=TEMPLATE... [--only NAME,...]
//                    [--version VERSION DATE] [--index FILE] [--builds B]
//                    [--table FILE]
//     writes OUT_DIR/NAME.m for every module of the families named (only those
//     listed, with --only) and OUT_DIR/Contents.m; --index also writes the
//     Octave package's INDEX, --table the table of those modules in Markdown
//     (the README's, one row per module from its template's @row, the last
//     column its Windows platforms: those of the table, or B). COMMON holds
//     the @block texts that the family templates @use (config/help_template.h
//     has the template language).
//
// FILE (modules.tsv) has a header line starting with '#', then one line per
// module, tab-separated:
//   name            the module's name
//   family          gridlin, gridlind, orthoeval or orthocoef (the table's word)
//   D K Q           the table's columns (Q: 1, 2, F, or - for orthocoef)
//   builds          Windows platforms it ships for: 32, 64 or 32,64
//   inputs          inputs it reads; every input after them is ignored
//   outputs         the most outputs it returns (K, one per array)
//   output_extents  extents of every output
//   roles           the role of each input read, by position, comma-separated
//   readings        how each input's sizes are read, by position: columns,
//                   leading:N (the first N extents), rows, value or derived
//   refusals        every refusal id (raised as NAME:id), comma-separated:
//                   the shared ones, then the family's own
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "built_modules.h"
#include "config/help_template.h"

namespace {

std::string joined(const mexapi::Signature& s, bool readings) {
    std::string out;
    for (int g = 0; g < s.group_count; ++g)
        for (int i = 0; i < s.groups[g].count; ++i) {
            if (!out.empty()) out += ',';
            if (!readings) {
                out += s.groups[g].role;
                continue;
            }
            out += mexapi::reading_name(s.groups[g].reading);
            if (s.groups[g].reading == mexapi::Reading::leading)
                out += ':' + std::to_string(s.groups[g].extents);
        }
    return out;
}

std::string refusals(const ModuleConfig& c) {
    std::string out;
    for (const char* id : mexapi::shared_refusals) out += std::string(out.empty() ? "" : ",") + id;
    for (int i = 0; i < c.signature.refusal_count; ++i)
        out += std::string(",") + c.signature.refusals[i];
    return out;
}

bool write_tsv(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "#name\tfamily\tD\tK\tQ\tbuilds\tinputs\toutputs\toutput_"
           "extents\troles\treadings\trefusals\n";
    for (const ModuleConfig& c : table_modules) {
        const mexapi::Signature& s = c.signature;
        const std::string q = c.q == '0' ? "-" : std::string(1, c.q);
        out << c.name << '\t' << c.family << '\t' << c.d << '\t' << c.k << '\t' << q << '\t'
            << c.builds << '\t' << s.inputs() << '\t' << s.outputs << '\t' << s.output_extents
            << '\t' << joined(s, false) << '\t' << joined(s, true) << '\t' << refusals(c) << '\n';
    }
    return static_cast<bool>(out);
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The @block texts of COMMON, by name.
std::map<std::string, std::vector<std::string>> blocks_of(const std::string& path) {
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string>* open = nullptr;
    for (const std::string& line : read_lines(path)) {
        if (line.rfind("@block ", 0) == 0)
            open = &blocks[line.substr(7)];
        else if (line == "@endblock")
            open = nullptr;
        else if (open)
            open->push_back(line);
    }
    return blocks;
}

// A template with its @use lines replaced by the blocks they name.
std::vector<std::string> with_blocks(
    const std::vector<std::string>& lines,
    const std::map<std::string, std::vector<std::string>>& blocks) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind("@use ", 0) != 0) {
            out.push_back(line);
            continue;
        }
        const auto b = blocks.find(line.substr(5));
        if (b == blocks.end()) throw std::runtime_error("no @block " + line.substr(5));
        out.insert(out.end(), b->second.begin(), b->second.end());
    }
    return out;
}

// One module's row of the README's table; a template without @row gives its
// family's word and the table's Q.
std::string table_row(const ModuleConfig& c, const std::string& row) {
    std::string kind = c.family, points = c.q == '0' ? "-" : std::string(1, c.q), output = "-";
    if (!row.empty()) {
        const std::size_t a = row.find(" | "), b = row.find(" | ", a + 3);
        if (a == std::string::npos || b == std::string::npos)
            throw std::runtime_error(std::string(c.name) + ": @row needs KIND | POINTS | OUTPUT");
        kind = row.substr(0, a), points = row.substr(a + 3, b - a - 3), output = row.substr(b + 3);
    }
    const std::string builds = c.builds;
    const std::string platforms = builds == "32,64" ? "32-bit, 64-bit"
                                  : builds == "-"   ? "none"
                                                    : builds + "-bit";
    return "| `" + std::string(c.name) + "` | " + kind + " | " + std::to_string(c.d) + " | " +
           std::to_string(c.k) + " | " + points + " | " + std::to_string(c.signature.inputs()) +
           " | " + output + " | " + platforms + " |\n";
}

int write_help(int argc, char** argv) {
    const std::string dir = argv[2];
    const auto blocks = blocks_of(argv[3]);
    std::vector<std::pair<std::string, std::vector<std::string>>> families;
    std::string only, version, date, index, builds, table;
    std::vector<std::string> functions;
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--function" && i + 1 < argc)
            functions.emplace_back(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = "," + std::string(argv[++i]) + ",";
        else if (a == "--version" && i + 2 < argc)
            version = argv[++i], date = argv[++i];
        else if (a == "--index" && i + 1 < argc)
            index = argv[++i];
        else if (a == "--builds" && i + 1 < argc)
            builds = argv[++i];
        else if (a == "--table" && i + 1 < argc)
            table = argv[++i];
        else if (a.find('=') != std::string::npos)
            families.emplace_back(a.substr(0, a.find('=')),
                                  with_blocks(read_lines(a.substr(a.find('=') + 1)), blocks));
        else
            throw std::runtime_error("unknown argument " + a);
    }
    std::vector<ModuleConfig> all(std::begin(table_modules), std::end(table_modules));
    // A release archive ships every module for its platforms, whatever the table says.
    if (!builds.empty())
        for (ModuleConfig& c : all) c.builds = builds.c_str();
    std::string contents_body, index_text = "gridmex >> Grid interpolation and Chebyshev series\n";
    std::string table_text =
        "| module | family | D | K | query points | inputs | outputs, each | Windows |\n"
        "|---|---|---|---|---|---|---|---|\n";
    for (const auto& [family, lines] : families) {
        std::string title, listing, index_names;
        for (const ModuleConfig& c : all) {
            if (family != c.family ||
                (!only.empty() && only.find("," + std::string(c.name) + ",") == std::string::npos))
                continue;
            std::string line, row;
            help_template::Module m(c, all);
            write_text(dir + "/" + c.name + ".m", m.fill(lines, &title, &line, &row));
            const std::string name = c.name;
            table_text += table_row(c, row);
            listing += "%   " + name + std::string(name.size() < 16 ? 16 - name.size() : 0, ' ') +
                       " - " + line + "\n";
            index_names += " " + name + "\n";
        }
        if (listing.empty()) continue;
        contents_body += help_template::wrap("% ", "%   ", title) + listing + "%\n";
        index_text += title.substr(0, title.find(" (")) + "\n" + index_names;
    }
    // The families' functions, copied beside the help files and listed by
    // the first line of their own help (% NAME  what it does).
    std::string function_listing, function_index;
    for (const std::string& path : functions) {
        const std::size_t slash = path.find_last_of("/\\");
        std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        name = name.substr(0, name.rfind(".m"));
        std::string line, text;
        for (const std::string& l : read_lines(path)) text += l + "\n";
        write_text(dir + "/" + name + ".m", text);  // beside the modules' help
        for (const std::string& l : read_lines(path))
            if (l.rfind("% ", 0) == 0) {
                const std::size_t gap = l.find("  ", 2);
                if (gap == std::string::npos)
                    throw std::runtime_error(path + ": its help begins \"% NAME  text\"");
                line = l.substr(l.find_first_not_of(' ', gap));
                break;
            }
        if (line.empty()) throw std::runtime_error(path + ": no help");
        function_listing += "%   " + name +
                            std::string(name.size() < 16 ? 16 - name.size() : 0, ' ') + " - " +
                            line + "\n";
        function_index += " " + name + "\n";
    }
    if (!function_listing.empty()) contents_body += "% Helpers\n" + function_listing + "%\n";
    const auto tail = blocks.find("contents");
    if (tail == blocks.end()) throw std::runtime_error("no @block contents");
    // The toolbox's name, then its version, as the host's ver reads them.
    std::string contents = "% gridmex: grid interpolation and Chebyshev series\n";
    if (!version.empty()) contents += "% Version " + version + " " + date + "\n";
    contents += "%\n" + contents_body;
    for (const std::string& line : tail->second)
        contents += line.size() <= help_template::width
                        ? line + "\n"
                        : help_template::wrap("% ", "% ", line.substr(2));
    write_text(dir + "/Contents.m", contents);
    if (!index.empty())
        write_text(index, index_text + (function_index.empty() ? "" : "Helper\n" + function_index));
    if (!table.empty()) write_text(table, table_text);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "tsv" && argc == 3) {
            if (write_tsv(argv[2])) return 0;
            std::fprintf(stderr, "describe_modules: cannot write %s\n", argv[2]);
            return 1;
        }
        if (mode == "help" && argc >= 5) return write_help(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "describe_modules: %s\n", e.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: describe_modules tsv FILE\n"
        "       describe_modules help OUT_DIR COMMON FAMILY=TEMPLATE... [--only NAME,...]\n"
        "                        [--version VERSION DATE] [--index FILE] [--builds B]\n"
        "                        [--table FILE]\n");
    return 2;
}
