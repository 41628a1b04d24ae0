/*
 * Lists what each array takes, at two bytes a word, and sets the total against kDynamicArrayBytes;
 * an empty list prints nothing, not even the heading.
 */
#include "reports/memory_report.h"

#include "basic/identifiers.h"
#include "reports/report.h"

namespace reports {

void describeMemory(const std::vector<ArrayUse>& arrays, std::ostream& out)
{
    if (arrays.empty()) return;
    out << "\nmémoire : les tableaux des fichiers, DIM de 0, 2 octets par entier\n";
    Report report(out);
    long total = 0;
    for (const ArrayUse& use : arrays) {
        const long bytes = 2 * use.words;
        total += bytes;
        std::string value = use.array + ", " + plural(bytes, "octet");
        if (use.words > basic::kLargestArray)
            value += " : plus de 64 Ko, plus qu'un tableau n'en tient (convert le coupe en parties)";
        report.line(use.file, value);
    }
    std::string value = plural(total, "octet") + " sur les " + std::to_string(kDynamicArrayBytes) +
                        " environ qu'un programme QuickBASIC 4.5 compilé a pour ses tableaux sous DOS";
    // The limit itself still passes: 500 * 1024 is 512000 bytes, so 256000 words in all fit and
    // one more adds the warning.
    if (total > kDynamicArrayBytes) value += " : trop, le programme s'arrêterait sur « Out of memory »";
    report.line("total", value);
}

}  // namespace reports
