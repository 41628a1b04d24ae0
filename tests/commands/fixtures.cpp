/*
 * Builds the pictures the command tests feed in, runs a command, and reads its report back. A test
 * draws with stripes, saves with writeBitmap, passes the file to command, and lets keysOf turn the
 * French report into viewer keys. keysOf sets the width only when one of its two patterns matches.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include <regex>

namespace fixtures {

Picture stripes(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels.push_back(static_cast<std::uint8_t>((x + 3 * y) % 16));
    return p;
}

void writeBitmap(const std::filesystem::path& file, const Picture& picture, const std::array<tools::Bgr, 16>& palette)
{
    std::filesystem::create_directories(file.parent_path());
    tools::writeFile(file, tools::bmp4(picture.width, picture.height, picture.pixels, palette));
}

Outcome command(const std::filesystem::path& base, const std::vector<std::string>& args)
{
    return inprocess::command(base, args);
}

std::string keysOf(const std::string& report, int& width)
{
    std::smatch found;
    // Group 1 is the width, group 2 the arrow, group 3 the presses: "droite 5" gives {Right*5}.
    if (std::regex_search(report, found, std::regex("largeur droite +: ([0-9]+) \\(dans l'afficheur : flèche (droite|gauche) ([0-9]+) fois"))) {
        width = std::stoi(found[1]);
        return std::string(found[2] == "droite" ? "{Right*" : "{Left*") + found[3].str() + "}";
    }
    if (std::regex_search(report, found, std::regex("largeur droite +: ([0-9]+) \\(dans l'afficheur : droite dès l'affichage\\)"))) {
        width = std::stoi(found[1]);
        return "";
    }
    ADD_FAILURE() << "no straight width in: " << report;
    return "";
}

}  // namespace fixtures
