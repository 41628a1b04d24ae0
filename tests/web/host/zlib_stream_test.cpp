// The page's zlib decoder (web/host/zlib_stream.cpp) held to Debian's zlib
// (formats::inflateExactly): streams zlib writes at every level and strategy
// give the same bytes; the same sizes expected wrongly, the same cuts and the
// same damaged bytes give the same refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "formats/inflate.h"
#include "host/zlib_stream.h"

namespace {

// Compresses in one deflate() call, which needs room for the whole stream: deflateBound() is asked
// after deflateInit2() so that its answer fits these settings. The checks are EXPECT because
// gtest's ASSERT cannot stand in a function that returns a value.
std::string deflated(const std::string& bytes, int level, int strategy, int windowBits = 15)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // The bound is larger than most streams, and the spare zeros would count as trailing bytes.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The tests pick payloads by index (1, 3, 4 and 5), so the order matters. The noise is longer than
// the 65,535 bytes a stored block can hold, which makes level 0 write several blocks.
std::vector<std::string> payloads()
{
    std::mt19937 random(12);
    std::string noise(70000, '\0'), runs, text;
    for (char& c : noise) c = static_cast<char>(random());
    for (int i = 0; i < 3000; ++i) runs += std::string(static_cast<std::size_t>(random() % 300), static_cast<char>(random() % 4));
    for (int i = 0; i < 2000; ++i) text += "la balle rebondit " + std::to_string(random() % 50) + " fois; ";
    return {"", "a", std::string(100000, 'x'), noise, runs, text, noise.substr(0, 300) + text.substr(0, 40000)};
}

// The same bytes or the same refusal; for a damaged stream, a refusal both,
// whatever its words: which fault a damage shows first is the decoder's.
void expectSame(const std::string& stream, std::size_t size, bool damaged = false)
{
    // An ASSERT that fails here leaves this helper, not the test that called it.
    const formats::Inflated zlib = formats::inflateExactly(stream, size), page = page::inflateZlib(stream, size);
    if (damaged) {
        ASSERT_EQ(page.refusal.has_value(), zlib.refusal.has_value());
    } else {
        ASSERT_EQ(page.refusal, zlib.refusal);
    }
    // When zlib accepts, the check above has already shown that the page accepts too, so both have
    // bytes to compare, damaged stream or not.
    if (!zlib.refusal) {
        ASSERT_TRUE(page.bytes == zlib.bytes);
    }
}

TEST(PageZlib, DecodesWhatZlibWritesAtEveryLevelAndStrategy)
{
    // The step is 5 from level 1 and 1 elsewhere, so the levels run 0, 1, 6, 7, 8, 9.
    for (const std::string& payload : payloads())
        for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
            for (int level = 0; level <= 9; level += (level == 1 ? 5 : 1)) {
                SCOPED_TRACE(std::to_string(payload.size()) + " bytes, level " + std::to_string(level) + ", strategy " +
                             std::to_string(strategy));
                const std::string stream = deflated(payload, level, strategy);
                const formats::Inflated page = page::inflateZlib(stream, payload.size());
                ASSERT_FALSE(page.refusal) << *page.refusal;
                ASSERT_TRUE(page.bytes == payload);
                // For an empty payload, size() - 1 would wrap round to the largest size_t.
                if (!payload.empty()) expectSame(stream, payload.size() - 1);
                expectSame(stream, payload.size() + 1);
            }
}

TEST(PageZlib, SmallWindowsAndTrailingBytes)
{
    const std::string payload = payloads()[5];
    for (int bits = 9; bits <= 15; ++bits) expectSame(deflated(payload, 9, Z_DEFAULT_STRATEGY, bits), payload.size());
    expectSame(deflated(payload, 9, Z_DEFAULT_STRATEGY) + "reste", payload.size());
}

TEST(PageZlib, RefusesEveryCutAndDamageAsZlibDoes)
{
    const std::vector<std::string> all = payloads();
    // Every cut and every damaged byte decodes the stream twice, so the payloads are shortened to
    // keep the loops small.
    for (const std::string& payload : {all[1], all[4].substr(0, 600), all[5].substr(0, 900), all[3].substr(0, 200)})
        for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
            // Level 0 gives stored blocks; the other two strategies, at level 9, give
            // Huffman-coded ones.
            const std::string stream = deflated(payload, strategy == Z_DEFAULT_STRATEGY ? 0 : 9, strategy);
            for (std::size_t n = 0; n < stream.size(); ++n) {
                SCOPED_TRACE("cut at " + std::to_string(n));
                expectSame(stream.substr(0, n), payload.size());
            }
            for (std::size_t at = 0; at < stream.size(); ++at)
                for (const int flip : {0x01, 0x10, 0x80, 0xFF}) {
                    SCOPED_TRACE("byte " + std::to_string(at) + " xor " + std::to_string(flip));
                    std::string damaged = stream;
                    // No flip value is zero, so each damaged stream differs from the good one in
                    // exactly one byte.
                    damaged[at] = static_cast<char>(damaged[at] ^ flip);
                    expectSame(damaged, payload.size(), true);
                }
        }
}

TEST(PageZlib, RefusesHeadersZlibRefuses)
{
    const std::string stream = deflated("abc", 6, Z_DEFAULT_STRATEGY);
    // A zlib header, read as one big-endian number, must divide by 31: 0x789D is 30877, one too
    // many. 0x8898 and 0x78BB do divide, so they have to be refused for their fields. The lone
    // byte takes the first body byte as its second.
    for (const std::string& head : {std::string("\x78\x9d", 2), std::string("\x79\x9c", 2), std::string("\x88\x98", 2),
                                    std::string("\x78\xbb", 2), std::string("\x78", 1)}) {
        expectSame(head + stream.substr(2), 3);
        // expectSame() would also pass if both decoders accepted the header, so the refusal is
        // checked by itself.
        EXPECT_TRUE(page::inflateZlib(head + stream.substr(2), 3).refusal);
    }
}

}  // namespace
