// Standard output, checked: what the commands and the help print is lost when
// the disk is full or the output closed, and the run must then say so instead
// of ending as a success.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

// Takes the place of std::cout's buffer for its lifetime and writes straight
// to descriptor 1, keeping the error of the first write that failed (stdio
// forgets it once its buffer is dropped). Everything after it is dropped.
class StandardOutput : public std::streambuf {
public:
    // A standard descriptor left closed is held by /dev/null, read-only: a
    // file opened later cannot take its number and receive the program's
    // output or messages, and a write to it fails as a write to a closed one.
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes out what is left and closes descriptor 1: `status`, or when a
    // write or the close failed, the status of lost output with its message
    // on `errors` (commands::outputLost).
    int finish(int status, std::ostream& errors);

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void drain();

    std::array<char, 8192> buffer_;
    std::streambuf* previous_;
    int error_ = 0;
    bool wrote_ = false, closed_ = false;
};
