/*
 * Turns 16-bit words into a block of module-level QuickBASIC that declares an array, rewinds to
 * its label and reads it. dataLines formats each word with hexWord and hands the strings to
 * dataRows, which takes values already written as text and packs them into lines.
 */
#include "basic/data_lines.h"

#include <cstdio>
#include <sstream>

#include "basic/identifiers.h"

namespace basic {
namespace {

constexpr std::size_t kMostColumns = 80;

std::string hexWord(std::int16_t word)
{
    char text[8];
    // Without the step through uint16_t, -1 would widen to FFFFFFFF and be cut by the buffer.
    std::snprintf(text, sizeof text, "&H%X", static_cast<unsigned>(static_cast<std::uint16_t>(word)));
    return text;
}

}  // namespace

std::string dataLines(const std::string& title, const std::string& array, const std::vector<std::int16_t>& words)
{
    const std::string label = array + kDataSuffix;
    const std::string last = std::to_string(static_cast<long>(words.size()) - 1);
    std::ostringstream out;
    out << "' " << title << "\n";
    out << "' Au niveau du module, hors de toute SUB : QuickBASIC y veut ses DATA\n";
    out << arrayTooLarge(static_cast<long>(words.size()));
    out << "DIM " << array << "(0 TO " << last << ") AS INTEGER\n";
    out << "RESTORE " << label << "\n";
    out << "FOR i% = 0 TO " << last << ": READ " << array << "(i%): NEXT i%\n";
    out << label << ":\n";
    std::vector<std::string> values;
    for (const std::int16_t word : words) values.push_back(hexWord(word));
    out << dataRows(values);
    return out.str();
}

std::string dataRows(const std::vector<std::string>& values)
{
    std::string rows, line;
    for (const std::string& value : values) {
        // The 1 is the comma: ten &HFFFF make 74 characters, an eleventh would make 81.
        if (!line.empty() && line.size() + 1 + value.size() > kMostColumns) {
            rows += line + '\n';
            line.clear();
        }
        line += line.empty() ? "DATA " + value : "," + value;
    }
    if (!line.empty()) rows += line + '\n';
    return rows;
}

}  // namespace basic
