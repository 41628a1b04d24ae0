// Writes the Aseprite reader's test fixtures into the folder given, one
// NAME.aseprite each: the seeds of fuzz_aseprite, and pictures of
// tools/make_fixtures.sh. With --hostile, the shapes no editor saves
// (fixtures::hostile), seeds alone.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "aseprite_fixtures.h"
#include "aseprite_writer.h"

int main(int argc, char** argv)
{
    const bool hostile = argc == 3 && std::string(argv[1]) == "--hostile";
    if (argc != 2 && !hostile) {
        std::fprintf(stderr, "usage : aseprite_seeds [--hostile] DOSSIER\n");
        return 2;
    }
    try {
        for (const auto& [name, sprite] : hostile ? fixtures::hostile() : fixtures::all())
            asefile::save(std::filesystem::path(argv[argc - 1]) / (name + ".aseprite"), asefile::write(sprite));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "aseprite_seeds : %s\n", e.what());
        return 1;
    }
    return 0;
}
