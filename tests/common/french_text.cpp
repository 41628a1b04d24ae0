/*
 * Cuts a text into runs of letters, lowercased, and looks each up whole in a fixed set of English
 * words, stopping at the first found.
 */
#include "french_text.h"

#include <cctype>
#include <set>
#include <string>

namespace french {

bool speaksEnglish(std::string_view text)
{
    // Not the words both languages have: bit, code, distance, place, source...
    static const std::set<std::string, std::less<>> kEnglish = {
        "error", "invalid", "data", "not", "enough", "missing", "bad", "chunk", "file", "too", "much", "many",
        "header", "check", "unknown", "method", "depth", "color", "out", "of", "unhandled", "critical", "filter",
        "value", "corrupted", "length", "lengths", "compressed", "adaptive", "before", "after", "mismatch", "memory",
        "insufficient", "far", "back", "block", "stored", "dictionary", "stream", "width", "height", "zero",
        "combination", "interlace", "duplicate", "unexpected", "end", "found", "unsigned", "integer", "is", "in",
        "the", "for", "read", "cut", "short", "failure", "row", "layout", "checksum"};
    std::string word;
    // Goes one step past the end, where `c` is a space, so that a word ending the text is looked
    // up too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The cast matters: isalpha is undefined for the negative values a plain char may give for
        // accented letters.
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (kEnglish.count(word)) return true;
        word.clear();
    }
    return false;
}

}  // namespace french
