/*
 * Judges what a picture reader returned and calls fault(), which ends the process, on the first
 * broken promise. The three checkRead overloads each split on the refusal. A refusal must be a
 * line of French text and come with nothing decoded, save that a bitmap may keep rows read after
 * its colour table. An accepted result has its own fields checked first, then ends in
 * checkPicture, once for a still picture and once a frame for an animation. The sizes are judged
 * against readerLimits(), the same object readWith hands to the reader, so both sides work from
 * the same numbers.
 */
#include "reader_checks.h"

#include <string>

#include "french_text.h"
#include "workspace.h"

namespace fuzz {
namespace {

std::string size(long width, long height) { return std::to_string(width) + "x" + std::to_string(height); }

// Well-formed UTF-8 by the Unicode standard's table of byte sequences, no
// control character, no overlong form, no surrogate.
bool wellFormed(const std::string& text)
{
    // Each turn takes one whole character and steps over it. `more` is the count of continuation
    // bytes its lead byte announces, -1 for a byte that cannot lead, such as 0x80 or 0xC0. An "é"
    // (C3 A9) gives 1, so i moves by 2; a C3 as the last byte fails the length test before
    // anything past the end is read.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char c = byte(i);
        if (c < 0x20 || c == 0x7F) return false;
        const int more = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size()) return false;
        for (int k = 1; k <= more; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return false;
        // The second byte has a narrower range after four leads: below E0 A0 and F0 90 the form is
        // overlong, above ED 9F lie the surrogates, above F4 8F the code points past U+10FFFF.
        if ((c == 0xE0 && byte(i + 1) < 0xA0) || (c == 0xED && byte(i + 1) > 0x9F) || (c == 0xF0 && byte(i + 1) < 0x90) ||
            (c == 0xF4 && byte(i + 1) > 0x8F))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// The text without the names of PNG chunks, which are the file's own four
// letters ("le bloc many s'arrête avant sa fin"), not words.
std::string withoutChunks(std::string text)
{
    // "bloc " is five bytes, so the name starts at at + 5. The search resumes there, after the
    // erased letters, and so never meets the same "bloc " twice.
    for (std::size_t at = text.find("bloc "); at != std::string::npos; at = text.find("bloc ", at + 5))
        text.erase(at + 5, 4);
    return text;
}

void checkRefusal(const std::string& refusal)
{
    // Tested apart because wellFormed accepts an empty text.
    if (refusal.empty()) fault("an empty refusal");
    if (!wellFormed(refusal)) fault("a refusal that is no line of UTF-8 text: " + refusal);
    if (french::speaksEnglish(withoutChunks(refusal))) fault("a refusal in English: " + refusal);
}

// An indexed picture's indices past its table are opaque black (Picture::at),
// and without alpha every pixel is opaque.
void checkPicture(const formats::Picture& p)
{
    // The sides are tested before their product, which is then at most 1024 x 1024. That square
    // still fails on the pixel count of 262144, while 1024x256 meets it exactly.
    const formats::PictureLimits& limits = readerLimits();
    if (p.width < 1 || p.height < 1 || p.width > limits.width || p.height > limits.height ||
        p.width * p.height > limits.pixels)
        fault("a picture of " + size(p.width, p.height) + " read within " + size(limits.width, limits.height));
    if (limits.rule(p.width, p.height)) fault("a picture of " + size(p.width, p.height) + " that the rule refuses");
    if (p.kind.empty()) fault("a picture that says not what it is");
    const auto pixels = static_cast<std::size_t>(p.width * p.height);
    if (p.indexed) {
        // The table may be shorter than 256, even empty: the loop below settles what the indices
        // past it must look like.
        if (p.indices.size() != pixels || !p.colours.empty() || p.table.size() > 256)
            fault("an indexed picture of " + size(p.width, p.height) + " with " + std::to_string(p.indices.size()) +
                  " indices, " + std::to_string(p.colours.size()) + " colours, a table of " +
                  std::to_string(p.table.size()));
        for (long y = 0; y < p.height; ++y)
            for (long x = 0; x < p.width; ++x) {
                const std::uint8_t index = p.indices[static_cast<std::size_t>(y * p.width + x)];
                if (index >= p.table.size() && p.at(x, y) != formats::Rgba{0, 0, 0, 255})
                    fault("an index past the table that is not opaque black");
            }
    } else if (p.colours.size() != pixels || !p.indices.empty() || !p.table.empty()) {
        fault("a colour picture of " + size(p.width, p.height) + " with " + std::to_string(p.colours.size()) +
              " colours, " + std::to_string(p.indices.size()) + " indices, a table of " + std::to_string(p.table.size()));
    }
    if (p.alpha) return;
    // Both vectors can be walked for either kind of picture, since the checks above left the
    // unused one empty.
    for (const auto* colours : {&p.colours, &p.table})
        for (const formats::Rgba& c : *colours)
            if (c.alpha != 255) fault("a colour that is not opaque in a picture without alpha");
}

}  // namespace

const formats::PictureLimits& readerLimits()
{
    // Built once and kept to the end of the process, so the reference stays good. The rule refuses
    // sizes whose sides add up to a multiple of 61, such as 30x31, and words it in French because
    // a refusal passed on by a reader goes through checkRefusal.
    static const formats::PictureLimits limits{1024, 1024, 1L << 18, [](long width, long height) {
                                                   return (width + height) % 61 == 0
                                                              ? std::optional<std::string>("refusée par l'appelant")
                                                              : std::nullopt;
                                               }};
    return limits;
}

void checkRead(const formats::PictureRead& read, long)
{
    if (!read.refusal) return checkPicture(read.picture);
    checkRefusal(*read.refusal);
    const formats::Picture& p = read.picture;
    if (p.width != 0 || p.height != 0 || !p.indices.empty() || !p.colours.empty() || !p.table.empty())
        fault("a refused picture with pixels: " + *read.refusal);
}

void checkRead(const formats::AnimationRead& read, long)
{
    const formats::Animation& a = read.animation;
    if (read.refusal) {
        checkRefusal(*read.refusal);
        if (!a.frames.empty() || !a.durationsMs.empty()) fault("a refused animation with frames: " + *read.refusal);
        return;
    }
    // Equal counts here are what let the loop below use k in both vectors.
    if (a.frames.empty() || a.durationsMs.size() != a.frames.size())
        fault(std::to_string(a.frames.size()) + " frames and " + std::to_string(a.durationsMs.size()) + " durations");
    // The frames share one pixel budget: on a 100x100 canvas 26 frames make 260000 and pass, 27
    // make 270000 and do not.
    if (a.width * a.height * static_cast<long>(a.frames.size()) > readerLimits().pixels)
        fault(std::to_string(a.frames.size()) + " frames of " + size(a.width, a.height) + " past the limits' pixels");
    if (a.kind.empty()) fault("an animation that says not what it is");
    for (std::size_t k = 0; k < a.frames.size(); ++k) {
        const formats::Picture& frame = a.frames[k];
        if (frame.width != a.width || frame.height != a.height)
            fault("frame " + std::to_string(k) + " of " + size(frame.width, frame.height) + " on a canvas of " +
                  size(a.width, a.height));
        if (a.durationsMs[k] < 1) fault("frame " + std::to_string(k) + " lasts no time");
        // The canvas has no limits check of its own; it gets one here, as each frame has just been
        // found to be of its size.
        checkPicture(frame);
    }
}

void checkRead(const formats::Bmp& b, long fileLength)
{
    // Holds for a refused bitmap too, hence its place before the split.
    if (b.fileLength != fileLength) fault("a bitmap that says it has " + std::to_string(b.fileLength) + " bytes");
    if (b.coloursRead && !b.headerRead) fault("a colour table read without its header");
    if (b.refusal) {
        checkRefusal(*b.refusal);
        if (!b.coloursRead && !b.rows.empty()) fault("rows read before the colour table");
        return;
    }
    if (!b.coloursRead) fault("a bitmap taken without its colour table");
    const bool paletted = b.bits <= 8;
    if (b.bits != 1 && b.bits != 4 && b.bits != 8 && b.bits != 24 && b.bits != 32)
        fault("a bitmap of " + std::to_string(b.bits) + " bits taken");
    // The depth is known to be 1, 4 or 8 when the shift is made: 4 bits allow up to 16 colours,
    // fewer being fine. At 24 and 32 bits there must be no table.
    if (paletted ? b.colours.size() > (1u << b.bits) : !b.colours.empty())
        fault("a table of " + std::to_string(b.colours.size()) + " colours at " + std::to_string(b.bits) + " bits");
    if (static_cast<long>(b.rows.size()) != formats::bmpRowBytes(b.width, b.bits) * b.rowCount())
        fault(std::to_string(b.rows.size()) + " bytes of rows for " + size(b.width, b.rowCount()) + " at " +
              std::to_string(b.bits) + " bits");
    // Converted last, once the depth, the table and the count of row bytes are known to agree.
    checkPicture(formats::bmpPicture(b));
}

}  // namespace fuzz
