#include "formats/gif/reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace formats {
namespace {

// A pixel of the canvas while the frames are drawn: the table it was drawn
// through (0 the global one, then each local one in turn) and its index in
// it, or clear.
using Code = std::uint32_t;
constexpr Code kClear = 0xFFFFFFFFu;
Code code(std::size_t table, int index) { return static_cast<Code>(table << 8 | static_cast<unsigned>(index)); }

// Why giflib stopped, in French.
std::string reason(int error)
{
    switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON: return "fichier tronqué";
    case D_GIF_ERR_NOT_GIF_FILE: return "ce n'est pas un GIF (il ne commence pas par « GIF87a » ou « GIF89a »)";
    case D_GIF_ERR_NO_SCRN_DSCR: return "fichier tronqué dans son en-tête";
    case D_GIF_ERR_NO_IMAG_DSCR: return "GIF illisible : descripteur d'image manquant";
    case D_GIF_ERR_NO_COLOR_MAP: return "GIF illisible : une image n'a ni table locale ni table globale";
    case D_GIF_ERR_WRONG_RECORD: return "GIF illisible : bloc de type inconnu";
    case D_GIF_ERR_DATA_TOO_BIG: return "GIF illisible : une image a plus de pixels que son descripteur n'en annonce";
    case D_GIF_ERR_NOT_ENOUGH_MEM: return "GIF illisible : mémoire insuffisante";
    case D_GIF_ERR_IMAGE_DEFECT: return "GIF illisible : données d'image abîmées";
    default: return "GIF illisible (erreur " + std::to_string(error) + " de giflib)";
    }
}

struct Reader {
    const ByteSource& file;
    long next = 0;
};

int readBytes(GifFileType* gif, GifByteType* bytes, int count)
{
    auto& reader = *static_cast<Reader*>(gif->UserData);
    const std::string got = reader.file.read(reader.next, std::min<long>(count, reader.file.length - reader.next));
    std::copy(got.begin(), got.end(), bytes);
    reader.next += static_cast<long>(got.size());
    return static_cast<int>(got.size());
}

struct CloseGif {
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using Gif = std::unique_ptr<GifFileType, CloseGif>;

// A refusal thrown from deep in the reading, caught once.
struct Refusal {
    std::string text;
};

[[noreturn]] void fail(const GifFileType* gif) { throw Refusal{reason(gif->Error)}; }

std::vector<Rgba> tableOf(const ColorMapObject* map)
{
    std::vector<Rgba> table;
    for (int i = 0; i < map->ColorCount; ++i)
        table.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255});
    return table;
}

// The lines of an image come in passes, each of the rows start, start + step,
// ... below its height: one pass in order, or interlaced in four.
struct Pass {
    long start, step;
};
constexpr Pass kInOrder[] = {{0, 1}};
constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// How many of the rows 0 to `rows` - 1 the pass holds.
long rowsOf(Pass pass, long rows) { return rows > pass.start ? (rows - pass.start + pass.step - 1) / pass.step : 0; }

// How many lines of an image, in the file's order, reach the first `shown`
// of its rows: up to the last of those rows, wherever its pass puts it.
long linesReaching(std::span<const Pass> passes, long height, long shown)
{
    long lines = 0, before = 0;
    for (const Pass pass : passes) {
        if (rowsOf(pass, shown) > 0) lines = before + rowsOf(pass, shown);
        before += rowsOf(pass, height);
    }
    return lines;
}

class Frames {
public:
    // Each image's rectangle is held to the limits alone: the caller's rule is
    // for the canvas, which the frames are.
    Frames(long width, long height, const PictureLimits& limits)
        : width_(width), height_(height), limits_(limits), imageLimits_{limits.width, limits.height, limits.pixels, {}}
    {
    }

    void image(GifFileType* gif, const GraphicsControlBlock& control)
    {
        const GifImageDesc& desc = gif->Image;
        if (auto refusal = sizeRefusal(desc.Width, desc.Height, imageLimits_)) throw Refusal{*refusal};
        std::size_t table = 0;
        if (desc.ColorMap) {
            tables_.push_back(tableOf(desc.ColorMap));
            table = tables_.size() - 1;
        } else if (!gif->SColorMap) {
            throw Refusal{reason(D_GIF_ERR_NO_COLOR_MAP)};
        }
        const long frameNumber = static_cast<long>(codes_.size());
        if (frameNumber == kMostGifFrames) throw Refusal{"plus de " + std::to_string(kMostGifFrames) + " images"};
        if (limits_.pixels > 0 && (frameNumber + 1) > limits_.pixels / (width_ * height_))
            throw Refusal{std::to_string(frameNumber + 1) + " images de " + std::to_string(width_) + "x" +
                          std::to_string(height_) + " : plus de " + std::to_string(limits_.pixels) +
                          " pixels en tout"};

        // Only what the previous disposal puts back is kept.
        const std::vector<Code> before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas_ : std::vector<Code>{};
        // An image may be far larger than the screen, and should cost its
        // bytes, not its area: it is decoded up to its last line that reaches
        // the screen, of that line only the part on the screen, LZW having no
        // way to a line but through those before it; the rest of its data is
        // read through undecoded.
        const long shownRows = std::clamp<long>(height_ - desc.Top, 0, desc.Height);
        const long shownColumns = std::clamp<long>(width_ - desc.Left, 0, desc.Width);
        const std::span<const Pass> passes = desc.Interlace ? std::span<const Pass>(kInterlaced) : kInOrder;
        const long lines = shownColumns > 0 ? linesReaching(passes, desc.Height, shownRows) : 0;
        std::vector<GifPixelType> line(static_cast<std::size_t>(lines > 0 ? desc.Width : 0));
        long decoded = 0;
        for (const Pass pass : passes)
            for (long row = pass.start; row < desc.Height && decoded < lines; row += pass.step) {
                // Of the last line, only its part on the screen.
                const long length = ++decoded == lines ? shownColumns : desc.Width;
                if (DGifGetLine(gif, line.data(), static_cast<int>(length)) == GIF_ERROR) fail(gif);
                if (row >= shownRows) continue;
                const long y = desc.Top + row;
                for (long x = 0; x < shownColumns; ++x)
                    if (line[static_cast<std::size_t>(x)] != control.TransparentColor)
                        canvas_[static_cast<std::size_t>(y * width_ + desc.Left + x)] =
                            code(table, line[static_cast<std::size_t>(x)]);
            }
        if (lines == 0 || lines < desc.Height || shownColumns < desc.Width) skipRest(gif);
        codes_.push_back(canvas_);
        durationsMs_.push_back(control.DelayTime > 0 ? control.DelayTime * 10 : 100);

        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (long y = desc.Top; y < std::min<long>(height_, desc.Top + desc.Height); ++y)
                for (long x = desc.Left; x < std::min<long>(width_, desc.Left + desc.Width); ++x)
                    canvas_[static_cast<std::size_t>(y * width_ + x)] = kClear;
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas_ = before;
        }
    }

    void start(const ColorMapObject* global)
    {
        canvas_.assign(static_cast<std::size_t>(width_ * height_), kClear);
        tables_.push_back(global ? tableOf(global) : std::vector<Rgba>{});
    }

    // The frames as pictures of one colour a pixel.
    Animation animation(const std::string& version) &&
    {
        Animation a;
        a.width = width_, a.height = height_;
        a.durationsMs = std::move(durationsMs_);
        a.kind = version;
        // The global table, else the first image's own.
        if (!tables_.empty()) a.table = !tables_.front().empty() || tables_.size() == 1 ? tables_.front() : tables_[1];
        bool clear = false;
        for (const auto& frame : codes_) clear = clear || std::find(frame.begin(), frame.end(), kClear) != frame.end();
        for (auto& frame : codes_) {
            Picture picture;
            picture.width = width_, picture.height = height_, picture.alpha = clear;
            picture.kind = a.kind;
            picture.colours.reserve(frame.size());
            for (const Code c : frame) picture.colours.push_back(colour(c));
            std::vector<Code>().swap(frame);
            a.frames.push_back(std::move(picture));
        }
        return a;
    }

    bool empty() const { return codes_.empty(); }

private:
    // The rest of an image's data, read through undecoded. giflib takes the
    // LZW codes a whole sub-block at a time, so that after any line the file
    // stands at the start of a sub-block, where DGifGetCode reads on.
    static void skipRest(GifFileType* gif)
    {
        int size = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif, &size, &block) == GIF_ERROR) fail(gif);
        while (block)
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR) fail(gif);
    }

    Rgba colour(Code c) const
    {
        if (c == kClear) return {0, 0, 0, 0};
        const auto& table = tables_[c >> 8];
        const std::size_t index = c & 0xFF;
        return index < table.size() ? table[index] : Rgba{0, 0, 0, 255};
    }

    long width_, height_;
    const PictureLimits& limits_;
    const PictureLimits imageLimits_;
    std::vector<Code> canvas_;
    std::vector<std::vector<Rgba>> tables_;
    std::vector<std::vector<Code>> codes_;
    std::vector<int> durationsMs_;
};

}  // namespace

AnimationRead readGif(const ByteSource& file, const PictureLimits& limits)
{
    AnimationRead read;
    Reader reader{file};
    int error = 0;
    const Gif gif(DGifOpen(&reader, readBytes, &error));
    try {
        if (!gif) throw Refusal{reason(error)};
        const long width = gif->SWidth, height = gif->SHeight;
        if (width <= 0 || height <= 0)
            throw Refusal{"écran logique de " + std::to_string(width) + "x" + std::to_string(height) +
                          " : largeur ou hauteur nulle"};
        if (auto refusal = sizeRefusal(width, height, limits)) throw Refusal{*refusal};
        Frames frames(width, height, limits);
        frames.start(gif->SColorMap);
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
            if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) fail(gif.get());
            if (record == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif.get()) == GIF_ERROR) fail(gif.get());
                frames.image(gif.get(), control);
                control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            } else if (record == EXTENSION_RECORD_TYPE) {
                int function = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(gif.get(), &function, &block) == GIF_ERROR) fail(gif.get());
                if (function == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
                    DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
                    throw Refusal{"GIF illisible : bloc de contrôle graphique abîmé"};
                while (block)
                    if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) fail(gif.get());
            }
        }
        if (frames.empty()) throw Refusal{"GIF sans image"};
        read.animation = std::move(frames).animation(file.read(0, 6));
    } catch (const Refusal& refusal) {
        read.refusal = refusal.text;
    }
    return read;
}

}  // namespace formats
