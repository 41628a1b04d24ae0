// The names the QuickBASIC lines of info give their arrays, labels and
// constants. QuickBASIC takes at most 40 characters in a name and no type
// suffix is used here; it reads names without regard to case, so that AbSpr
// and ABSPR are one array: every name is checked against the others so.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

inline constexpr std::size_t kLongestBasicName = 40;

// The names made of a pair's stem: its two arrays, and their labels in --data.
inline constexpr const char* kSpriteSuffix = "Spr";
inline constexpr const char* kMaskSuffix = "Msk";
inline constexpr const char* kDataSuffix = "Donnees";
// And for a sheet: its frames' durations (TIMER ticks, ms, their label), and
// where frames trimmed by convert --trim go.
inline constexpr const char* kTicksSuffix = "Tops";
inline constexpr const char* kMsSuffix = "Ms";
inline constexpr const char* kDurationsSuffix = "Durees";
inline constexpr const char* kOffsetXSuffix = "Dx";
inline constexpr const char* kOffsetYSuffix = "Dy";
// And for a sheet convert cut in parts: each frame's part, its first element
// there, and their label.
inline constexpr const char* kPartSuffix = "Partie";
inline constexpr const char* kStartSuffix = "Debut";
inline constexpr const char* kPartsSuffix = "Parties";
// The constants of a tag, made of its own stem: its first and last frame.
inline constexpr const char* kFirstSuffix = "First";
inline constexpr const char* kLastSuffix = "Last";
// And of a slice: its box, its pivot, its 9-slice centre, and the label of
// its DATA when it moves from frame to frame.
inline constexpr const char* kSliceXSuffix = "X";
inline constexpr const char* kSliceYSuffix = "Y";
inline constexpr const char* kSliceWSuffix = "W";
inline constexpr const char* kSliceHSuffix = "H";
inline constexpr const char* kPivotXSuffix = "PivotX";
inline constexpr const char* kPivotYSuffix = "PivotY";
inline constexpr const char* kCentreXSuffix = "CentreX";
inline constexpr const char* kCentreYSuffix = "CentreY";
inline constexpr const char* kCentreWSuffix = "CentreW";
inline constexpr const char* kCentreHSuffix = "CentreH";
inline constexpr const char* kBoxesSuffix = "Boites";

// The names of one listing, each given once.
class BasicNames {
public:
    // A stem of the letters and digits of `text`, capital first, and "S"
    // before it when it would start with a digit or with FN (that names a
    // DEF FN function) or be empty; cut, and numbered after its first use
    // (Ab, Ab2, Ab3...), so that it followed by each of `suffixes` makes a
    // name of at most 40 characters that no stem before gave. Those names are
    // given from then on.
    std::string stem(std::string_view text, const std::vector<std::string>& suffixes);

    // The stem of the pair of sprite and mask files that `file` is one of:
    // its names are the stem followed by each of pairSuffixes().
    std::string pairStem(const std::filesystem::path& file);
    static const std::vector<std::string>& pairSuffixes();

private:
    std::set<std::string> given_;  // in capitals
    // For the letters of a stem and a set of suffixes, the first number not
    // yet tried: the names given only grow, so a number once taken or found
    // taken stays so, and a thousand tags of one name cost a thousand tries,
    // not half a million.
    std::map<std::string, long> next_;
};

// The array of the sprite file (or, with `mask`, of the mask file) of a pair
// whose stem is `stem`.
std::string arrayOf(const std::string& stem, bool mask);

// The most elements of an INTEGER array DIMmed from 0: its indices are 16-bit.
inline constexpr long kLargestArray = 32768;

// The comment line that says an array of `words` elements cannot be DIMmed
// (a sheet of more than 64 Ko), or nothing.
std::string arrayTooLarge(long words);

}  // namespace basic
