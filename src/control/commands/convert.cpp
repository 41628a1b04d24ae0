/*
 * Converts bitmaps one after another into sprite files and, when asked, mask files. convert()
 * checks the output folder, then runs each bitmap through a single Conversion, which loads the
 * picture, draws it straight, captures it from the screen and writes the bytes. Conversion
 * remembers the files it has written so that a later bitmap does not replace them. A refusal or
 * failure is printed and the loop goes on to the next bitmap; the status then ends as 1.
 */
#include "control/commands/convert.h"

#include <map>
#include <string>

#include "control/commands/bsave.h"
#include "control/commands/file_names.h"
#include "control/commands/reading.h"
#include "images/affiche_bmp.h"
#include "images/export.h"
#include "runtime/failure.h"
#include "runtime/image_array.h"
#include "runtime/int_array.h"
#include "runtime/safe_write.h"

namespace commands {
namespace {

// The progress line is rewritten in place and erased before any other line.
class Progress {
public:
    Progress(std::ostream& out, bool shown) : out_(out), shown_(shown) {}
    void show(std::size_t done, std::size_t total, const std::filesystem::path& current)
    {
        if (!shown_) return;
        // The carriage return and ESC[K clear the old line first, so a shorter path leaves nothing
        // of a longer one; the flush is needed as no newline follows.
        out_ << "\r\033[KConversion : " << done << "/" << total << " faits, en cours : " << current.string()
             << std::flush;
    }
    void erase()
    {
        if (shown_) out_ << "\r\033[K" << std::flush;
    }

private:
    std::ostream& out_;
    bool shown_;
};

// The image array the capture left in `sprite`, as the file holds it.
std::string fileBytes(const Programme& p, bool bsave)
{
    // A 32x32 picture takes 258 words, or 516 bytes, ahead of which `bsave` puts its header.
    const long words = rt::imageArrayWords(p.largeur, p.hauteur);
    std::string bytes = rt::wordBytes(p.sprite, words);
    return bsave ? bsaveHeader(static_cast<long>(bytes.size())) + bytes : bytes;
}

class Conversion {
public:
    Conversion(const ConvertOptions& options, const std::filesystem::path& base) : options_(options), base_(base) {}

    // Why `bitmap` was not converted, or nothing.
    std::optional<std::string> run(const std::filesystem::path& bitmap)
    {
        const std::filesystem::path folder = options_.outDir ? *options_.outDir : bitmap.parent_path();
        const std::filesystem::path sprite = folder / bitmap.stem().concat(".spt");
        const std::filesystem::path mask = folder / bitmap.stem().concat(".msk");
        const auto targets = options_.mask ? std::vector{sprite, mask} : std::vector{sprite};
        for (const auto& target : targets) {
            // Both targets are tested before the first write, so a clash over the mask leaves no
            // lone sprite. With one output folder, a/x.bmp and b/x.bmp both lead to x.spt, and the
            // second is refused.
            if (sameFileKey(target) == sameFileKey(bitmap)) return "le fichier écrit serait le BMP lui-même";
            const auto earlier = written_.find(sameFileKey(target));
            if (earlier != written_.end())
                return target.string() + " vient déjà d'être écrit pour " + earlier->second.string();
        }

        // Each bitmap gets a new programme, so no programme state of the previous one reaches it.
        Headless h(base_);
        Programme& p = h.programme;
        if (const auto& read = loadBitmap(p, bitmap, true); read.refusal) return read.refusal;
        // The picture as the viewer shows it once straight, confirmed with Enter.
        DessineDroit(p);
        p.imageValidee = h.machine.screen();
        CaptureSprite(p);
        if (auto failure = write(sprite, fileBytes(p, options_.bsave), bitmap)) return failure;
        if (!options_.mask) return std::nullopt;
        // The mask takes the sprite's place in `p.sprite`, so the sprite's bytes must have been
        // written before this.
        CaptureMasque(p);
        return write(mask, fileBytes(p, options_.bsave), bitmap);
    }

private:
    std::optional<std::string> write(const std::filesystem::path& target, const std::string& bytes,
                                     const std::filesystem::path& bitmap)
    {
        try {
            rt::writeWholeFile(target, bytes);
            // Recorded only after the write succeeds, so a target that failed stays open to a
            // later bitmap.
            written_.emplace(sameFileKey(target), bitmap);
            return std::nullopt;
        } catch (const rt::WriteFailure& failure) {
            return "écriture de " + target.string() + " impossible : " + failure.what() +
                   " (un fichier déjà là est resté intact)";
        }
    }

    const ConvertOptions& options_;
    const std::filesystem::path& base_;
    std::map<std::string, std::filesystem::path> written_;  // each file written, and its bitmap
};

}  // namespace

int convert(const ConvertOptions& options, const std::filesystem::path& base, std::ostream& errors, bool progress)
{
    if (options.outDir) {
        std::error_code error;
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        if (!std::filesystem::is_directory(*options.outDir, error)) {
            errors << "sprite12 convert : répertoire de sortie introuvable : " << options.outDir->string() << '\n';
            return 1;
        }
    }
    Progress line(errors, progress && options.bitmaps.size() > 1);
    Conversion conversion(options, base);
    int status = 0;
    for (std::size_t i = 0; i < options.bitmaps.size(); ++i) {
        const auto& bitmap = options.bitmaps[i];
        line.show(i, options.bitmaps.size(), bitmap);
        // A refusal names the bitmap before its reason; a failing service names it itself.
        std::string failure;
        try {
            if (const auto refusal = conversion.run(bitmap)) failure = bitmap.string() + " : " + *refusal;
        } catch (const rt::ServiceFailure& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            line.erase();
            errors << "sprite12 convert : " << failure << '\n';
            status = 1;
        }
    }
    line.erase();
    return status;
}

}  // namespace commands
