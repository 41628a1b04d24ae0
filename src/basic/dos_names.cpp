#include "basic/dos_names.h"

#include <algorithm>
#include <cctype>

#include "basic/literals.h"
#include "system/cp850.h"

namespace basic {
namespace {

constexpr std::size_t kLongestStem = 8, kLongestExtension = 3;

// The ASCII characters past the control codes that a DOS name cannot hold
// (the dot but between the name and its extension).
constexpr std::string_view kRefused = " \"*+,./:;<=>?[\\]|";

// Why DOS takes no name holding the character `bytes`, or nothing.
std::optional<std::string> characterFault(std::string_view bytes)
{
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (bytes == ".") return "plus d'un point, ce que DOS ne prend pas dans un nom";
    if (bytes == " ") return "une espace, que DOS ne prend pas dans un nom";
    if (first >= 128)
        return "caractère « " + shownName(bytes) + " » hors ASCII, que DOS lit dans sa propre page de code";
    if (first < 32 || first == 127 || kRefused.find(static_cast<char>(first)) != std::string_view::npos)
        return "caractère « " + shownName(bytes) + " », que DOS ne prend pas dans un nom";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> dosNameFault(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        if (!rt::nextUtf8(name, pos)) pos = start + 1;
        if (start == dot) continue;
        if (auto fault = characterFault(name.substr(start, pos - start))) return fault;
    }
    if (stem.empty()) return "rien avant l'extension, ce que DOS ne prend pas dans un nom";
    // ASCII from here on: a byte is a character.
    if (stem.size() > kLongestStem || extension.size() > kLongestExtension) return "nom trop long pour DOS (8.3)";
    return std::nullopt;
}

std::string inCapitals(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return c < 128 ? std::toupper(c) : c; });
    return name;
}

}  // namespace basic
