/*
 * Turns each slice of a picture into QuickBASIC text: a comment line in French, then CONST lines
 * when its values are the same in every frame, or arrays with the DIM, RESTORE, READ and DATA that
 * fill them when they change. One helper gathers a key's numbers in groups beside their name
 * suffixes, and both forms are written from those groups, so that names and numbers stay paired.
 */
#include "basic/slice_lines.h"

#include <sstream>
#include <vector>

#include "basic/data_lines.h"
#include "basic/dos_text.h"
#include "basic/identifiers.h"
#include "sheets/picture_frames.h"

namespace basic {
namespace {

// A key's values as the listing gives them, with the suffixes of their
// names: its box, then its pivot, then its centre, each group on lines of
// its own so that forty-character names keep every line within 255.
struct Values {
    std::vector<std::string> suffixes;
    std::vector<long> numbers;
};

std::vector<Values> valuesOf(const formats::Slice& slice, formats::SliceKey k, bool trimmed, const FrameTimes& times)
{
    // Only the box moves with the trim, since pivot and centre count from the box. k is a copy, so
    // the slice itself is untouched: x 10 with trimX 8 is written as 2.
    if (trimmed) k.x -= times.trimX, k.y -= times.trimY;
    std::vector<Values> groups{{{kSliceXSuffix, kSliceYSuffix, kSliceWSuffix, kSliceHSuffix}, {k.x, k.y, k.width, k.height}}};
    if (slice.pivot) groups.push_back({{kPivotXSuffix, kPivotYSuffix}, {k.pivotX, k.pivotY}});
    if (slice.nineSlice)
        groups.push_back({{kCentreXSuffix, kCentreYSuffix, kCentreWSuffix, kCentreHSuffix},
                          {k.centreX, k.centreY, k.centreWidth, k.centreHeight}});
    return groups;
}

// Both lists must come from the same slice: the slice, not the key, decides how many groups there
// are, and b is indexed by a's count.
bool sameValues(const std::vector<Values>& a, const std::vector<Values>& b)
{
    for (std::size_t g = 0; g < a.size(); ++g)
        if (a[g].numbers != b[g].numbers) return false;
    return true;
}

std::string joined(const std::vector<std::string>& parts, const std::string& between)
{
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : between) + p;
    return text;
}

}  // namespace

const std::vector<std::string>& sliceSuffixes()
{
    // The ten suffixes valuesOf can give, then the DATA label's; one added there must be added
    // here too.
    static const std::vector<std::string> suffixes{kSliceXSuffix,   kSliceYSuffix,  kSliceWSuffix,  kSliceHSuffix,
                                                   kPivotXSuffix,   kPivotYSuffix,  kCentreXSuffix, kCentreYSuffix,
                                                   kCentreWSuffix,  kCentreHSuffix, kBoxesSuffix};
    return suffixes;
}

std::string sliceLines(const FrameTimes& times, int frames, bool trimmed, Letters letters)
{
    const auto words = [&](std::string_view text) {
        return letters == Letters::accented ? std::string(text) : withoutAccents(text);
    };
    std::ostringstream out;
    for (std::size_t i = 0; i < times.slices.size() && i < times.sliceStems.size(); ++i) {
        const formats::Slice& slice = times.slices[i];
        const std::string& stem = times.sliceStems[i];
        const std::vector<Values> first = valuesOf(slice, sheets::sliceAt(slice, 0), trimmed, times);
        bool still = true;
        // Frame 0 is the reference and the first difference ends the search. With a single frame
        // the loop never runs, and the slice gets CONST lines.
        for (int k = 1; k < frames && still; ++k) still = sameValues(valuesOf(slice, sheets::sliceAt(slice, k), trimmed, times), first);
        out << words("' La tranche ") << stem << words(" : sa boîte (x, y, largeur, hauteur) sur le sprite")
            << (slice.pivot ? words(", son pivot depuis la boîte") : "")
            << (slice.nineSlice ? words(", son centre (9-slice) dans la boîte") : "")
            << (trimmed ? words(", après convert --trim") : "") << (still ? "\n" : words(", image par image\n"));
        if (still) {
            for (const Values& group : first) {
                std::vector<std::string> consts;
                for (std::size_t n = 0; n < group.suffixes.size(); ++n)
                    consts.push_back(stem + group.suffixes[n] + " = " + std::to_string(group.numbers[n]));
                out << "CONST " << joined(consts, ", ") << '\n';
            }
            continue;
        }
        const std::string lastFrame = std::to_string(frames - 1), label = stem + kBoxesSuffix;
        for (const Values& group : first)
            for (const std::string& suffix : group.suffixes)
                out << "DIM " << stem << suffix << "(0 TO " << lastFrame << ") AS INTEGER\n";
        // Moves QuickBASIC's DATA pointer to this slice's label, so that the READs below don't
        // depend on what was read before.
        out << "RESTORE " << label << '\n';
        for (const Values& group : first) {
            std::vector<std::string> reads;
            for (const std::string& suffix : group.suffixes) reads.push_back(stem + suffix + "(i%)");
            out << "FOR i% = 0 TO " << lastFrame << ": READ " << joined(reads, ", ") << ": NEXT i%\n";
        }
        out << label << ":\n";
        // The DATA must follow the order of the FOR loops above, all frames of one group before
        // the next group: 3 frames with a pivot give three lines of four numbers, then three of
        // two.
        for (std::size_t g = 0; g < first.size(); ++g)
            for (int k = 0; k < frames; ++k) {
                const std::vector<Values> values = valuesOf(slice, sheets::sliceAt(slice, k), trimmed, times);
                std::vector<std::string> numbers;
                for (const long v : values[g].numbers) numbers.push_back(std::to_string(v));
                out << "DATA " << joined(numbers, ", ") << '\n';
            }
    }
    return out.str();
}

}  // namespace basic
