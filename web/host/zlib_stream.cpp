/*
 * Inflates a zlib stream whose full size is known beforehand, and refuses one that yields more or
 * fewer bytes. Bits supplies the bits, Code turns them into symbols, and Decoder goes through
 * header, blocks and checksum in that order. The blocks share one bit reader and one output, so
 * each step must use up exactly its own bits, and a copy may reach back into an earlier block. A
 * Fault thrown at any depth ends the decoding and becomes a refusal in inflateZlib.
 */
#include "host/zlib_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace page {
namespace {

using formats::InflateFault;

struct Fault {
    InflateFault fault;
};

// The stream's bits, least significant first in each byte.
class Bits {
public:
    explicit Bits(std::string_view in) : in_(in) {}

    // Bytes are added above the bits already held, and the result comes from the low end: from
    // 0x78, take(3) gives 0 and then take(5) gives 15. Callers ask for 16 bits at most, so held_
    // has room; 0 bits gives 0 and reads nothing.
    std::uint32_t take(int n)
    {
        while (count_ < n) {
            if (next_ == in_.size()) throw Fault{InflateFault::cut};
            // Through unsigned char, or a byte from 0x80 up could be sign-extended and set bits
            // above its own eight.
            held_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[next_++])) << count_;
            count_ += 8;
        }
        const std::uint32_t v = held_ & ((1u << n) - 1);
        held_ >>= n;
        count_ -= n;
        return v;
    }
    // To the next whole byte: fewer than 8 bits are ever held.
    void align() { held_ = 0, count_ = 0; }

private:
    std::string_view in_;
    std::size_t next_ = 0;
    std::uint32_t held_ = 0;
    int count_ = 0;
};

constexpr int kLongest = 15;

// A canonical Huffman code, from the length of each symbol's code: how many
// codes there are of each length, and the symbols in the order of their codes.
class Code {
public:
    // `single` says whether a code of one symbol (of length 1) may leave the
    // other code unused, as literals and distances may, and code lengths not.
    Code(const std::vector<std::uint8_t>& lengths, bool single)
    {
        int longest = 0;
        for (const std::uint8_t l : lengths) ++counts_[l], longest = std::max<int>(longest, l);
        counts_[0] = 0;
        if (longest == 0) return;  // no symbol: any use of it is an error
        // Codes still free at each length. Lengths 1, 2, 2 leave 1 and then 0, a complete code;
        // three codes of length 1 would leave -1 and are refused.
        int left = 1;
        for (int l = 1; l <= kLongest; ++l) {
            left = left * 2 - counts_[static_cast<std::size_t>(l)];
            if (left < 0) throw Fault{InflateFault::corrupt};  // more codes than bits
        }
        if (left > 0 && !(single && longest == 1)) throw Fault{InflateFault::corrupt};
        // Where the symbols of each length begin in symbols_. Lengths 2, 1, 2 for symbols 0, 1, 2
        // put them in the order 1, 0, 2; symbols of equal length keep their numeric order, which
        // the canonical code requires.
        std::array<int, kLongest + 2> offsets{};
        for (int l = 1; l <= kLongest; ++l) offsets[static_cast<std::size_t>(l + 1)] = offsets[static_cast<std::size_t>(l)] + counts_[static_cast<std::size_t>(l)];
        symbols_.resize(static_cast<std::size_t>(offsets[kLongest + 1]));
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s]) symbols_[static_cast<std::size_t>(offsets[lengths[s]]++)] = static_cast<std::uint16_t>(s);
    }

    // Codes are sent from their most significant bit: one bit at a time, the
    // first code of each length is where the codes of that length begin.
    int decode(Bits& bits) const
    {
        // With that order 1, 0, 2, the bits 1, 1 go so: at length 1, code 1 is past the single
        // code; at length 2, first is 2, code is 3 and index is 1, which gives symbols_[2], symbol
        // 2.
        int code = 0, first = 0, index = 0;
        for (int l = 1; l <= kLongest; ++l) {
            code |= static_cast<int>(bits.take(1));
            const int count = counts_[static_cast<std::size_t>(l)];
            if (code - first < count) return symbols_[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        // Fifteen bits matched no code, as happens with a code that has no symbols.
        throw Fault{InflateFault::corrupt};
    }

private:
    std::array<int, kLongest + 1> counts_{};
    std::vector<std::uint16_t> symbols_;
};

// Indexed by symbol - 257: symbol 265 has base 11 and one extra bit, for a length of 11 or 12.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol: symbol 4 has base 5 and one extra bit, for a distance of 5 or 6.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                         33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Decoder {
public:
    Decoder(std::string_view in, std::size_t size) : bits_(in), size_(size) { out_.reserve(size); }

    std::string run()
    {
        // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x9C
        // is 30876, or 31 x 996. A stream that asks for a preset dictionary (bit 32 of the flags)
        // is refused.
        const std::uint32_t method = bits_.take(8), flags = bits_.take(8);
        if ((method & 15) != 8 || (method >> 4) > 7 || (method * 256 + flags) % 31 != 0 || (flags & 32))
            throw Fault{InflateFault::corrupt};
        for (bool last = false; !last;) {
            last = bits_.take(1) == 1;
            switch (bits_.take(2)) {
            case 0: stored(); break;
            case 1: fixed(); break;
            case 2: dynamic(); break;
            default: throw Fault{InflateFault::corrupt};
            }
        }
        // The checksum starts on a whole byte, and is sent most significant byte first, unlike the
        // numbers inside the blocks.
        bits_.align();
        std::uint32_t sum = 0;
        for (int i = 0; i < 4; ++i) sum = sum << 8 | bits_.take(8);
        if (sum != adler32()) throw Fault{InflateFault::corrupt};
        // This empties out_, so made() tells the bytes produced only after a run that threw.
        return std::move(out_);
    }
    std::size_t made() const { return out_.size(); }

private:
    void put(char c)
    {
        // Tested before the byte is added, so the output does not outgrow the size reserved for
        // it, however much the stream would expand to.
        if (out_.size() == size_) throw Fault{InflateFault::longer};
        out_.push_back(c);
    }

    void stored()
    {
        bits_.align();
        const std::uint32_t length = bits_.take(16), check = bits_.take(16);
        // The second number is the complement of the first: a length of 5 comes with 0xFFFA.
        if (length != (~check & 0xFFFF)) throw Fault{InflateFault::corrupt};
        for (std::uint32_t i = 0; i < length; ++i) put(static_cast<char>(bits_.take(8)));
    }

    void fixed()
    {
        static const Code literals = [] {
            // Symbols 286 and 287, like distances 30 and 31 below, are there to complete the code;
            // codes() refuses them when they turn up.
            std::vector<std::uint8_t> l(288, 8);
            std::fill(l.begin() + 144, l.begin() + 256, 9);
            std::fill(l.begin() + 256, l.begin() + 280, 7);
            return Code(l, true);
        }();
        static const Code distances(std::vector<std::uint8_t>(32, 5), true);
        codes(literals, distances);
    }

    void dynamic()
    {
        const std::uint32_t literalCount = bits_.take(5) + 257, distanceCount = bits_.take(5) + 1,
                            lengthCount = bits_.take(4) + 4;
        if (literalCount > 286 || distanceCount > 30) throw Fault{InflateFault::corrupt};
        // The order in which the lengths are sent; those past lengthCount stay 0, meaning the
        // symbol is unused.
        static constexpr std::array<int, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::vector<std::uint8_t> lengthLengths(19, 0);
        for (std::uint32_t i = 0; i < lengthCount; ++i)
            lengthLengths[static_cast<std::size_t>(kOrder[i])] = static_cast<std::uint8_t>(bits_.take(3));
        const Code lengthCode(lengthLengths, false);
        // Literal and distance lengths form one list, since a repeat may run from the first into
        // the second; it is split after the loop.
        std::vector<std::uint8_t> lengths;
        while (lengths.size() < literalCount + distanceCount) {
            const int symbol = lengthCode.decode(bits_);
            if (symbol < 16) {
                lengths.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            std::uint8_t repeated = 0;
            std::uint32_t times = 0;
            // Symbol 16 repeats the previous length 3 to 6 times; 17 gives 3 to 10 zeros, and 18
            // gives 11 to 138.
            if (symbol == 16) {
                if (lengths.empty()) throw Fault{InflateFault::corrupt};
                repeated = lengths.back();
                times = 3 + bits_.take(2);
            } else {
                times = symbol == 17 ? 3 + bits_.take(3) : 11 + bits_.take(7);
            }
            if (lengths.size() + times > literalCount + distanceCount) throw Fault{InflateFault::corrupt};
            lengths.insert(lengths.end(), times, repeated);
        }
        if (lengths[256] == 0) throw Fault{InflateFault::corrupt};  // no end of block
        const Code literals(std::vector<std::uint8_t>(lengths.begin(), lengths.begin() + literalCount), true);
        const Code distances(std::vector<std::uint8_t>(lengths.begin() + literalCount, lengths.end()), true);
        codes(literals, distances);
    }

    void codes(const Code& literals, const Code& distances)
    {
        for (;;) {
            const int symbol = literals.decode(bits_);
            if (symbol < 256) {
                put(static_cast<char>(symbol));
                continue;
            }
            if (symbol == 256) return;
            const auto l = static_cast<std::size_t>(symbol - 257);
            if (l >= kLengthBase.size()) throw Fault{InflateFault::corrupt};
            const std::uint32_t length = kLengthBase[l] + bits_.take(kLengthExtra[l]);
            const auto d = static_cast<std::size_t>(distances.decode(bits_));
            if (d >= kDistanceBase.size()) throw Fault{InflateFault::corrupt};
            const std::size_t distance = kDistanceBase[d] + bits_.take(kDistanceExtra[d]);
            // A copy cannot begin before the output does; the subtraction below would wrap around.
            if (distance > out_.size()) throw Fault{InflateFault::corrupt};
            // One byte at a time, because the copy may overlap what it writes: after "ab",
            // distance 2 and length 5 add "ababa".
            for (std::uint32_t i = 0; i < length; ++i) put(out_[out_.size() - distance]);
        }
    }

    std::uint32_t adler32() const
    {
        // Both sums are reduced at each byte, so they cannot overflow. The single byte 97 makes
        // both 98, giving 0x00620062.
        std::uint32_t a = 1, b = 0;
        for (const char c : out_) {
            a = (a + static_cast<unsigned char>(c)) % 65521;
            b = (b + a) % 65521;
        }
        return b << 16 | a;
    }

    Bits bits_;
    std::size_t size_;
    std::string out_;
};

}  // namespace

formats::Inflated inflateZlib(std::string_view compressed, std::size_t size)
{
    try {
        Decoder decoder(compressed, size);
        // The inner try keeps the decoder alive for made(); the outer one also covers its
        // constructor, whose reserve may run out of memory.
        try {
            formats::Inflated done{decoder.run(), std::nullopt};
            // Too many bytes have already thrown in put, so too few is what remains to test.
            if (done.bytes.size() < size) return formats::inflateRefused(InflateFault::shorter, done.bytes.size(), size);
            return done;
        } catch (const Fault& f) {
            return formats::inflateRefused(f.fault, decoder.made(), size);
        }
    } catch (const std::bad_alloc&) {
        return formats::inflateRefused(InflateFault::memory, 0, size);
    }
}

}  // namespace page
