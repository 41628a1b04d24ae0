// Writes the Aseprite reader's test fixtures into the folder given, one
// NAME.aseprite each: the seeds of fuzz_aseprite.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "aseprite_fixtures.h"
#include "aseprite_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage : aseprite_seeds DOSSIER\n");
        return 2;
    }
    try {
        for (const auto& [name, sprite] : fixtures::all())
            asefile::save(std::filesystem::path(argv[1]) / (name + ".aseprite"), asefile::write(sprite));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "aseprite_seeds : %s\n", e.what());
        return 1;
    }
    return 0;
}
