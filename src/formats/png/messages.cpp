#include "formats/png/messages.h"

#include <algorithm>
#include <cctype>

namespace formats {
namespace {

// What IHDR breaks, from the warning libpng gives before "Invalid IHDR data".
struct HeaderFault {
    std::string_view fragment, french;
};
constexpr HeaderFault kHeaderFaults[] = {
    {"width is zero", "largeur nulle"},
    {"height is zero", "hauteur nulle"},
    {"image width", "largeur invalide"},
    {"image height", "hauteur invalide"},
    {"color type/bit depth", "profondeur de bits impossible pour ce type de couleur"},
    {"bit depth", "profondeur de bits inconnue"},
    {"color type", "type de couleur inconnu"},
    {"interlace method", "entrelacement inconnu"},
    {"compression method", "compression inconnue"},
    {"filter method", "méthode de filtrage inconnue"},
};

// A message libpng gives while it reads, by the chunk it names (any when
// empty) and a fragment of its English (any when empty), and what it means
// for the user; "XXXX" stands for the chunk.
struct Fault {
    std::string_view chunk, fragment, french;
};

// Tried in this order: the first that fits gives the reason.
constexpr Fault kFaults[] = {
    {"", "CRC error", "somme de contrôle (CRC) fausse dans le bloc XXXX"},
    {"", "ADLER32", "somme de contrôle des données compressées fausse"},
    {"", "incorrect data check", "somme de contrôle des données compressées fausse"},
    {"", "emory", "mémoire insuffisante"},
    {"", "too many bytes to allocate", "mémoire insuffisante"},
    {"", "issing IHDR", "pas de bloc IHDR en tête"},
    {"", "Missing PLTE", "pas de palette (bloc PLTE) avant les pixels"},
    {"", "Not enough image data", "données d'image incomplètes"},
    {"", "Not enough compressed data", "données d'image incomplètes"},
    {"", "Truncated compressed data", "données d'image incomplètes"},
    {"", "unexpected end of LZ stream", "données d'image incomplètes"},
    {"", "Too much image data", "données d'image en trop"},
    {"", "xtra compress", "données d'image en trop"},
    {"", "bad adaptive filter value", "filtre de ligne inconnu : données d'image abîmées"},
    {"", "Invalid palette", "palette (bloc PLTE) invalide"},
    {"", "invalid chunk type", "type de bloc invalide"},
    {"", "unsigned integer out of range", "longueur de bloc invalide"},
    {"", "chunk data is too large", "longueur de bloc invalide"},
    {"", "Not a PNG file", "ce n'est pas un PNG (signature inconnue)"},
    {"", "ASCII conversion", "PNG abîmé par une conversion des fins de ligne"},
    {"IEND", "out of place", "pas de données d'image (bloc IDAT) avant le bloc IEND"},
    {"", "unhandled critical chunk", "bloc XXXX inconnu, nécessaire à l'image"},
    {"", "duplicate", "bloc XXXX en double"},
    {"", "out of place", "bloc XXXX mal placé"},
    {"PLTE", "", "palette (bloc PLTE) invalide"},
    // Whatever zlib says of the compressed pixels, they are damaged.
    {"IDAT", "", "données compressées abîmées dans le bloc IDAT"},
};

bool holds(std::string_view text, std::string_view fragment) { return text.find(fragment) != std::string_view::npos; }

// The chunk a message names before its text ("IDAT: ..."), when its type is
// four letters (libpng writes other bytes as [hh]).
std::string chunkOf(std::string_view error)
{
    if (error.find(": ") != 4) return "";
    const std::string_view chunk = error.substr(0, 4);
    return std::all_of(chunk.begin(), chunk.end(), [](unsigned char c) { return std::isalpha(c); })
               ? std::string(chunk)
               : "";
}

std::string headerFault(std::string_view text, std::string_view headerWarning)
{
    if (text == "out of place") return " (bloc IHDR en double)";
    for (const HeaderFault& f : kHeaderFaults)
        if (holds(headerWarning, f.fragment)) return " (" + std::string(f.french) + ")";
    return "";
}

std::string reason(std::string_view error, std::string_view headerWarning)
{
    const std::string chunk = chunkOf(error);
    const std::string_view text = chunk.empty() ? error : error.substr(6);
    if ((chunk == "IHDR" || holds(text, "IHDR")) && !holds(text, "issing IHDR") && !holds(text, "CRC"))
        return " : en-tête IHDR invalide" + headerFault(text, headerWarning);
    for (const Fault& f : kFaults) {
        if ((!f.chunk.empty() && f.chunk != chunk) || !holds(text, f.fragment)) continue;
        std::string french(f.french);
        const std::size_t at = french.find("XXXX");
        if (at == std::string::npos) return " : " + french;
        if (!chunk.empty()) return " : " + french.replace(at, 4, chunk);
    }
    return chunk.empty() ? "" : " (bloc " + chunk + ")";
}

}  // namespace

std::string pngRefusal(std::string_view error, std::string_view headerWarning)
{
    return "PNG illisible" + reason(error, headerWarning);
}

}  // namespace formats
