#include "images/pixels_bmp.h"

#include "images/donnees.h"
#include "images/refus.h"
#include "runtime/screen.h"

namespace {
constexpr long kOctetsMax = 32767;  // what the 16-bit count `taille` holds
}

bool BmpAffichable(Programme& p)
{
    const std::string format = Decimal(p.largeur) + "x" + Decimal(p.hauteur);
    const long octets = p.machine.file1().length() - p.machine.file1().position();
    if (p.hauteur < 0) {
        RefuseFichier(p, p.fichier, "image enregistrée de haut en bas (" + format + ") : non prise en charge");
        return false;
    }
    if (p.largeur <= 0 || p.hauteur == 0) {
        RefuseFichier(p, p.fichier, "image de " + format + " : la largeur et la hauteur doivent valoir au moins 1");
        return false;
    }
    if (p.largeur > rt::kWidth || p.hauteur > rt::kHeight) {
        RefuseFichier(p, p.fichier, "image de " + format + " : plus grande que l'écran (640x480)");
        return false;
    }
    if (octets > kOctetsMax) {
        RefuseFichier(p, p.fichier,
                      std::to_string(octets) + " octets d'image : au plus 32767 (255x255 par exemple)");
        return false;
    }
    return true;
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
