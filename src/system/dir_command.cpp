/*
 * Carries out one typed command by reading the folder itself and answers with finished lines of
 * CP850 text. runCommandLine cuts the text into words, refuses what it does not take and passes
 * the file specification to wideListing. That splits it into folder and pattern, gathers the
 * matching regular files, sorts them and lays them out in columns with totals below. Host names
 * are matched in UTF-8, then turned into CP850 before widths are counted, since there one byte is
 * one column.
 */
#include "system/dir_command.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "system/cp850.h"

namespace rt {
namespace {

constexpr std::size_t kSlot = 16;       // columns of one name in the wide listing
constexpr std::size_t kLineWidth = 80;

// 12345678 as "12 345 678", the French way.
std::string groupDigits(std::uintmax_t value)
{
    // A space goes in where the digits still to come are a multiple of three: 12345678 gets one
    // before index 2 (six left) and index 5 (three left).
    std::string digits = std::to_string(value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string padLeft(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::vector<std::string> wideListing(const DosPaths& paths, std::string_view fileSpec)
{
    const auto cut = fileSpec.find_last_of("\\:");
    // The separator stays with the folder: "C:\*.BMP" must give "C:\", as toHost takes a bare "C:"
    // for the base folder.
    const std::string_view folder = cut == std::string_view::npos ? std::string_view() : fileSpec.substr(0, cut + 1);
    std::string pattern(cut == std::string_view::npos ? fileSpec : fileSpec.substr(cut + 1));
    if (pattern.empty()) pattern = "*.*";

    std::string shownFolder(folder);
    if (shownFolder.size() > 1 && shownFolder.back() == '\\') shownFolder.pop_back();
    if (shownFolder.empty()) shownFolder = ".";
    std::vector<std::string> lines = {"", " Répertoire de "_dos + shownFolder, ""};

    struct Entry {
        std::string name;  // CP850
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::error_code error;
    const auto hostFolder = paths.toHost(folder.empty() ? std::string_view(".") : folder);
    // A folder that cannot be opened gives no entry, and so ends as "Fichier introuvable".
    for (std::filesystem::directory_iterator it(hostFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const std::string hostName = it->path().filename().string();
        // "*.*" matches a name without a dot too, as under DOS; names are matched in UTF-8, as on the disk.
        if (!matchesDosPattern(cp850ToUtf8(pattern), hostName) && !(pattern == "*.*")) continue;
        const std::string name = utf8ToCp850(hostName);
        const auto bytes = it->file_size(fileError);
        entries.push_back({name, fileError ? 0 : bytes});
    }
    if (entries.empty()) {
        lines.push_back("Fichier introuvable");
        return lines;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) { return std::toupper((unsigned char)x) < std::toupper((unsigned char)y); });
    });

    std::string row;
    std::uintmax_t total = 0;
    for (const auto& entry : entries) {
        total += entry.bytes;
        // At least one blank follows each name: 12 characters take 16 columns, 16 take 32.
        const std::size_t width = (entry.name.size() / kSlot + 1) * kSlot;  // a long name takes several slots
        // Only the name has to fit, not its padding: a fifth name of 12 characters after 64
        // columns ends at 76.
        if (!row.empty() && row.size() + entry.name.size() > kLineWidth) {
            lines.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
            row.clear();
        }
        row += entry.name + std::string(width - entry.name.size(), ' ');
    }
    lines.push_back(row.substr(0, row.find_last_not_of(' ') + 1));

    std::string count = padLeft(std::to_string(entries.size()), 9) + " fichier(s)";
    // 9 + 11 + 15 columns make 35, the width of the free space below, so both byte counts end in
    // the same column.
    lines.push_back(count + padLeft(groupDigits(total), 15) + " octets");
    const auto space = std::filesystem::space(hostFolder, error);
    if (!error) lines.push_back(padLeft(groupDigits(space.available), 35) + " octets libres");
    return lines;
}

}  // namespace

std::vector<std::string> runCommandLine(const DosPaths& paths, std::string_view commandLine)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < commandLine.size();) {
        const auto start = commandLine.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        // After the last word find gives npos, which min brings back to the end of the text.
        const auto end = std::min(commandLine.find(' ', start), commandLine.size());
        words.emplace_back(commandLine.substr(start, end - start));
        i = end;
    }
    if (words.empty()) return {};
    if (!sameDosName(words[0], "dir")) return {"Commande ou nom de fichier incorrect"};

    std::string fileSpec;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (sameDosName(words[i], "/w")) continue;
        // A second file specification is refused just as an unknown switch is.
        if (words[i][0] == '/' || !fileSpec.empty()) return {"Paramètre non valide - "_dos + words[i]};
        fileSpec = words[i];
    }
    return wideListing(paths, fileSpec);
}

}  // namespace rt
