// What a run leaves of its screen: the screenshot as an indexed PNG, and the text rows in UTF-8.
#include "hosts/dumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "machine/machine.h"
#include "png_reader.h"
#include "temp_folder.h"

namespace {

// A machine on the headless host in SCREEN 12, its disk a folder of its own.
struct Scripted {
    // The members are built in the order declared, before this body runs: the machine needs the
    // host and the folder's path, so it comes last, and it is destroyed first.
    Scripted() { machine.screen12(); }
    TempFolder folder;
    rt::HeadlessHost host{{}};
    rt::Machine machine{host, folder.path()};
};

TEST(MachineDumps, ScreenshotIsAnIndexedPngOfThePicture)
{
    Scripted run;
    // 7 is odd, so any 16 pixels in a row take all 16 colours, and each row starts 3 further on:
    // (1, 0) is 7 and (0, 1) is 3. Swapped axes or a shifted row would show.
    for (int y = 0; y < rt::kHeight; ++y)
        for (int x = 0; x < rt::kWidth; ++x) run.machine.pset(x, y, (7 * x + 3 * y) % 16);
    // The BIOS call sets one palette register, with red in DH, green in CH and blue in CL. 64 *
    // 100 + 50 is 25 * 256 + 50, and 64 * 50 is 12 * 256 + 128, whose low byte plays no part.
    run.machine.interrupt10({0x1010, 3, 64 * 100 + 200 / 4, 64 * 50});  // levels 12, 25, 50
    const auto file = run.folder.path() / "capture.png";

    rt::writeScreenshot(file, run.machine.screen());

    const testpng::Png png = testpng::readPng(file);
    EXPECT_EQ(png.width, 640);  // an 8-bit palette PNG, or the reader throws
    EXPECT_EQ(png.height, 480);
    ASSERT_EQ(png.palette.size(), 16u);
    // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that 0 stays 0 and 63
    // becomes 255: 25 gives 100 | 1 = 101.
    const auto to8 = [](int v) { return (v << 2) | (v >> 4); };
    for (int i = 0; i < 16; ++i) {
        const rt::Rgb6 c = run.machine.screen().palette()[i];
        EXPECT_EQ(png.palette[i].r, to8(c.r)) << i;
        EXPECT_EQ(png.palette[i].g, to8(c.g)) << i;
        EXPECT_EQ(png.palette[i].b, to8(c.b)) << i;
    }
    // Values worked by hand, so that the check does not rest on to8 alone.
    EXPECT_EQ(png.palette[3].r, 48);
    EXPECT_EQ(png.palette[3].g, 101);
    EXPECT_EQ(png.palette[3].b, 203);
    EXPECT_EQ(png.palette[15].r, 255);
    EXPECT_EQ(png.palette[8].g, 85);
    // std::equal takes its length from the PNG's indices alone, so a wrong size has to stop the
    // test before it.
    ASSERT_EQ(png.indices.size(), 640u * 480u);
    EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), run.machine.screen().pixels().begin()));
}

TEST(MachineDumps, ScreenshotThatCannotBeWrittenThrows)
{
    Scripted run;
    EXPECT_THROW(rt::writeScreenshot(run.folder.path() / "absent" / "capture.png", run.machine.screen()), std::runtime_error);
}

std::vector<std::string> linesOf(const std::string& dump)
{
    std::vector<std::string> lines;
    std::istringstream split(dump);
    // getline yields no extra empty line after a final newline, so 30 ended rows give 30 strings.
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    return lines;
}

TEST(MachineDumps, TextDumpHoldsTheLastCharactersOfEachRowInUtf8)
{
    Scripted run;
    // The literal is split before the e, which is a hex digit and would otherwise join the escape.
    // The trailing spaces must not reach the dump.
    run.machine.print("Op\x82ration termin\x82""e   ", true);
    run.machine.locate(3, 5);
    run.machine.print("ab \xDB", false);

    std::vector<std::string> expected(30);
    expected[0] = "Op\xC3\xA9ration termin\xC3\xA9""e";
    expected[2] = "    ab \xE2\x96\x88";
    const std::string dump = rt::textDump(run.machine.text());
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 30);
    EXPECT_EQ(linesOf(dump), expected);

    // Columns 79 and 80 take x and y, and z needs a 31st row. Once the first row is dropped, index
    // 28 is the old row 30, and z brings the list back to 30 rows.
    run.machine.locate(30, 79);
    run.machine.print("xyz", false);  // wraps on row 30: everything moves up a row
    expected.erase(expected.begin());
    expected[28] = std::string(78, ' ') + "xy";
    expected.push_back("z");
    EXPECT_EQ(linesOf(rt::textDump(run.machine.text())), expected);

    const auto file = run.folder.path() / "ecran.txt";
    rt::writeTextDump(file, run.machine.text());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), rt::textDump(run.machine.text()));
}

}  // namespace
