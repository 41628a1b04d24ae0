// File number 1 opened for binary access, as the program reads it: its length,
// the bytes read so far, n bytes as text, 16-bit words low byte first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rt {

class File1 {
public:
    File1() = default;
    File1(const File1&) = delete;
    File1& operator=(const File1&) = delete;
    ~File1() { close(); }

    // Opens an existing file to read it from its first byte. Unlike DOS, a
    // missing file is not created: the failure names the file and the reason.
    void open(const std::filesystem::path& host, const std::string& dosName);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    long length() const;    // LOF
    long position() const;  // LOC: the offset of the next byte to read
    // SEEK #1: the next read starts at byte `offset` (0 to the length).
    void seek(long offset);
    // INPUT$(n, #1); reading past the end is a failing service naming the file.
    std::string read(long count);
    // GET #1, , word
    std::int16_t readWord();

private:
    void requireOpen() const;
    // `count` bytes from `offset`, straight from the file.
    void readAt(char* out, long count, long offset);

    int fd_ = -1;
    std::string dosName_;
    long length_ = 0, position_ = 0;
    // The bytes from blockStart_ read ahead of a small read, which the next
    // small ones take without a call to the system each.
    std::string block_;
    long blockStart_ = 0;
};

}  // namespace rt
