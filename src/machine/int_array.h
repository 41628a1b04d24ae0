// QuickBASIC's dynamic integer arrays: 16-bit elements indexed from 0, and a
// REDIM that drops the old contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class IntArray {
public:
    // Far above any image array of the screen (76,802 words for all of it), well
    // below what would exhaust memory on a mistaken bound.
    static constexpr int kMostElements = 1 << 20;

    // An array with indices 0 to `last`, all zero.
    explicit IntArray(int last = 10) { redim(last); }

    // Indices 0 to `last`, all zero; a negative bound is a failing service.
    void redim(int last);

    int last() const { return static_cast<int>(words_.size()) - 1; }
    std::size_t size() const { return words_.size(); }

    // Checked element access: an index outside the bounds is a failing service.
    std::int16_t& operator[](int index);
    std::int16_t operator[](int index) const;

    // Word `index`, or 0 past the end: how the image drawing reads a short array.
    std::int16_t wordOr0(std::size_t index) const { return index < words_.size() ? words_[index] : 0; }
    const std::vector<std::int16_t>& words() const { return words_; }

private:
    std::vector<std::int16_t> words_;
};

// Elements 0 to count-1 as 16-bit words, low byte first, as the array lies in
// memory and as PUT # and BSAVE store it; a word past the end counts as 0.
std::string wordBytes(const IntArray& array, long count);

}  // namespace rt
