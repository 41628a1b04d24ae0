#include "formats/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>


namespace formats {
namespace {

// A z_stream that inflateEnd closes whatever happens.
class Stream {
public:
    Stream() { ready_ = inflateInit(&z_) == Z_OK; }
    ~Stream()
    {
        if (ready_) inflateEnd(&z_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    bool ready() const { return ready_; }
    z_stream* operator->() { return &z_; }
    z_stream* get() { return &z_; }

private:
    z_stream z_{};
    bool ready_ = false;
};

// Inflates into [out, out + room) from what input is left, adding to `made`
// what it writes; zlib's counts are 32-bit, so both sides are fed a piece at
// a time. Returns zlib's last status.
int inflateInto(Stream& z, std::string_view& input, unsigned char* out, std::size_t room, std::size_t& made)
{
    int status = Z_OK;
    while (status == Z_OK) {
        const auto in = static_cast<uInt>(std::min<std::size_t>(input.size(), UINT_MAX));
        const auto outPiece = static_cast<uInt>(std::min<std::size_t>(room, UINT_MAX));
        if (outPiece == 0) break;
        z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z->avail_in = in;
        z->next_out = out;
        z->avail_out = outPiece;
        status = inflate(z.get(), Z_NO_FLUSH);
        input.remove_prefix(in - z->avail_in);
        const std::size_t piece = outPiece - z->avail_out;
        out += piece;
        room -= piece;
        made += piece;
        if (status == Z_BUF_ERROR && piece > 0) status = Z_OK;
    }
    return status;
}

}  // namespace

Inflated inflateExactly(std::string_view compressed, std::size_t size)
{
    Stream z;
    if (!z.ready()) return inflateRefused(InflateFault::memory, 0, size);
    Inflated result;
    result.bytes.resize(size);
    auto* out = reinterpret_cast<unsigned char*>(result.bytes.data());
    std::size_t made = 0;
    int status = inflateInto(z, compressed, out, size, made);
    if (status == Z_OK && made == size) {
        // Everything expected is there: the stream must end now, checksum included.
        unsigned char past = 0;
        std::size_t more = 0;
        status = inflateInto(z, compressed, &past, 1, more);
        if (more > 0) return inflateRefused(InflateFault::longer, made, size);
    }
    if (status == Z_STREAM_END && made == size) return result;
    switch (status) {
    case Z_DATA_ERROR:
    case Z_NEED_DICT:
    case Z_STREAM_ERROR: return inflateRefused(InflateFault::corrupt, made, size);
    case Z_MEM_ERROR: return inflateRefused(InflateFault::memory, made, size);
    case Z_STREAM_END: return inflateRefused(InflateFault::shorter, made, size);
    default: return inflateRefused(InflateFault::cut, made, size);
    }
}

}  // namespace formats
