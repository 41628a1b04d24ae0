/*
 * Builds the start folder and bitmaps for tests, then runs the program on a scripted keyboard.
 * run() returns the finished Run, whose machine still holds the last screen and text for row() and
 * pixel() to read.
 */
#include "harness.h"


#include "hosts/dumps.h"

namespace harness {

std::vector<std::uint8_t> bitmap4(int width, int height, int colour)
{
    return tools::bmp4(width, height, std::vector<std::uint8_t>(width * height, static_cast<std::uint8_t>(colour)),
                       tools::vgaPalette());
}

std::vector<std::uint8_t> bitmap4(int width, int height, const std::array<tools::Bgr, 16>& palette)
{
    // Every pixel has index 1, so only palette[1] is visible.
    return tools::bmp4(width, height, std::vector<std::uint8_t>(width * height, 1), palette);
}

void writeStandardFolder(const std::filesystem::path& base)
{
    std::filesystem::create_directories(base / "SPRITES");
    tools::writeFile(base / "SPRITES" / "PAL.BMP", bitmap4(16, 16));
}

void RecordingHost::pause(const rt::Frame& frame, rt::Keyboard& keyboard, int seconds)
{
    // Copied before the base class handles the pause; rows[0] is text row 1.
    Snapshot shot{frame.screen, {}};
    for (int r = 1; r <= rt::kRows; ++r) shot.rows.push_back(rt::dumpRow(machine->text(), r));
    pauses.push_back(std::move(shot));
    rt::HeadlessHost::pause(frame, keyboard, seconds);
}

Run::Run(const std::filesystem::path& base, const std::string& keys)
    : host(rt::parseKeyScript(keys)), machine(host, base), programme(machine)
{
    // The host is built before the machine it points to, so the link waits until both exist.
    host.machine = &machine;
}

std::string Run::row(int r) const
{
    return rt::dumpRow(machine.text(), r);
}

std::unique_ptr<Run> run(const std::filesystem::path& base, const std::string& keys)
{
    auto r = std::make_unique<Run>(base, keys);
    std::ostringstream errors;
    r->status = runProgram(r->programme, RunOutputs{}, errors);
    r->errors = errors.str();
    return r;
}

}  // namespace harness
