#include "images/pixels_bmp.h"

#include "images/donnees.h"
#include "images/refus.h"
#include "runtime/screen.h"

namespace {
constexpr long kOctetsMax = 32767;  // what the 16-bit count `taille` holds
}

std::optional<std::string> RaisonRefusBmp(Programme& p)
{
    const std::string format = Decimal(p.largeur) + "x" + Decimal(p.hauteur);
    const long octets = p.machine.file1().length() - p.machine.file1().position();
    if (p.hauteur < 0) return "image enregistrée de haut en bas (" + format + ") : non prise en charge";
    if (p.largeur <= 0 || p.hauteur == 0)
        return "image de " + format + " : la largeur et la hauteur doivent valoir au moins 1";
    if (p.largeur > rt::kWidth || p.hauteur > rt::kHeight)
        return "image de " + format + " : plus grande que l'écran (640x480)";
    if (octets > kOctetsMax)
        return std::to_string(octets) + " octets d'image : au plus 32767 (255x255 par exemple)";
    return std::nullopt;
}

bool BmpAffichable(Programme& p)
{
    const auto raison = RaisonRefusBmp(p);
    if (raison) RefuseFichier(p, p.fichier, *raison);
    return !raison;
}

void LitPixels(Programme& p)
{
    rt::File1& f = p.machine.file1();
    p.taille = static_cast<std::int16_t>(f.length() - f.position());
    p.image.redim(p.taille);
    const std::string octets = f.read(p.taille);
    for (int k = 1; k <= p.taille; ++k) p.image[k] = static_cast<unsigned char>(octets[k - 1]);
    f.close();
}
