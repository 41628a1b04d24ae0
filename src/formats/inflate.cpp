#include "formats/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "formats/picture.h"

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
    Inflated result;
    Stream z;
    if (!z.ready()) {
        result.refusal = "mémoire insuffisante pour décompresser";
        return result;
    }
    result.bytes.resize(size);
    auto* out = reinterpret_cast<unsigned char*>(result.bytes.data());
    std::size_t made = 0;
    int status = inflateInto(z, compressed, out, size, made);
    if (status == Z_OK && made == size) {
        // Everything expected is there: the stream must end now, checksum included.
        unsigned char past = 0;
        std::size_t more = 0;
        status = inflateInto(z, compressed, &past, 1, more);
        if (more > 0) {
            result.refusal = "données compressées plus longues que les " + counted(static_cast<long>(size), "octet") +
                             " attendus";
            return result;
        }
    }
    if (status == Z_STREAM_END && made == size) return result;
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_STREAM_ERROR)
        result.refusal = "données compressées corrompues (zlib)";
    else if (status == Z_MEM_ERROR)
        result.refusal = "mémoire insuffisante pour décompresser";
    else if (status == Z_STREAM_END)
        result.refusal = "données compressées trop courtes : " + counted(static_cast<long>(made), "octet") + " sur " +
                         std::to_string(size) + " attendus";
    else
        result.refusal = "données compressées tronquées";
    return result;
}

}  // namespace formats
