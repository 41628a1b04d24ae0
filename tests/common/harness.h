// Runs the real program in-process on the headless machine, in a folder of
// its own, and keeps what a user would see: the picture, the text, the files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_writer.h"
#include "state/programme.h"
#include "control/run.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "machine/machine.h"
#include "temp_folder.h"

namespace harness {

using TempDir = TempFolder;

// What the screen showed at a timed pause.
struct Snapshot {
    rt::Screen screen;
    std::vector<std::string> rows;  // text rows 1-30 as dumped
};

// The headless host, also keeping a snapshot at every timed pause.
class RecordingHost : public rt::HeadlessHost {
public:
    using rt::HeadlessHost::HeadlessHost;
    void pause(const rt::Frame& frame, rt::Keyboard& keyboard, int seconds) override;
    const rt::Machine* machine = nullptr;
    std::vector<Snapshot> pauses;
};

// A 4-bit bitmap in the standard colours, or with a palette given.
std::vector<std::uint8_t> bitmap4(int width, int height, int colour = 1);
std::vector<std::uint8_t> bitmap4(int width, int height, const std::array<tools::Bgr, 16>& palette);

// The folder a run starts in: SPRITES/PAL.BMP in the standard colours.
void writeStandardFolder(const std::filesystem::path& base);

struct Run {
    Run(const std::filesystem::path& base, const std::string& keys);

    RecordingHost host;
    rt::Machine machine;
    Programme programme;
    int status = -1;
    std::string errors;

    // Text row r (1-30) as printed last, UTF-8, trailing blanks removed.
    std::string row(int r) const;
    int pixel(int x, int y) const { return machine.screen().at(x, y); }
};

// Runs the program on `base` with `keys` to its end.
std::unique_ptr<Run> run(const std::filesystem::path& base, const std::string& keys);

// A test on a fresh standard folder, with runs of the program on it.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { writeStandardFolder(dir.path()); }
    std::unique_ptr<harness::Run> keys(const std::string& script) { return run(dir.path(), script); }
    TempDir dir;
};

}  // namespace harness
