/*
 * Finds the frames of a sheet from the sizes that head them, and copies one out by its number. The
 * layout must come from the same words as those a frame is then taken from.
 */
#include "sheets/sheet_layout.h"

#include "machine/image_array.h"

namespace sheets {

SheetLayout sheetLayout(const rt::IntArray& words)
{
    SheetLayout layout;
    layout.width = words.wordOr0(0);
    layout.height = words.wordOr0(1);
    layout.frameWords = rt::imageArrayWords(layout.width, layout.height);
    const long size = static_cast<long>(words.size());
    const auto frameStartsAt = [&](long at) {
        return at + layout.frameWords <= size && words.wordOr0(static_cast<std::size_t>(at)) == layout.width &&
               words.wordOr0(static_cast<std::size_t>(at + 1)) == layout.height;
    };
    while (frameStartsAt(layout.frames * layout.frameWords)) ++layout.frames;
    layout.extraWords = size - layout.frames * layout.frameWords;
    return layout;
}

rt::IntArray frameOf(const rt::IntArray& words, const SheetLayout& layout, int k)
{
    // The array is sized by its last index, hence the - 1.
    rt::IntArray frame(static_cast<int>(layout.frameWords) - 1);
    const long start = k * layout.frameWords;
    for (long i = 0; i < layout.frameWords; ++i)
        frame[static_cast<int>(i)] = words.wordOr0(static_cast<std::size_t>(start + i));
    return frame;
}

}  // namespace sheets
