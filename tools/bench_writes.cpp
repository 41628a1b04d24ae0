// What writing a conversion's files costs by itself, for tools/bench.sh: reads
// each FILE and writes its bytes into DIR under the same name, through the
// writer convert uses (a temporary file each, one sync for them all, then
// each name's files put in place together), with no conversion at all.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/safe_write.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage : %s DOSSIER FICHIER...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        rt::WholeFiles files;
        for (int i = 2; i < argc;) {
            // The files of one name (NAME.msk, NAME.spt) are one unit, as a picture's are in convert.
            const std::filesystem::path stem = std::filesystem::path(argv[i]).stem();
            std::vector<std::string> bytes;
            std::vector<rt::WholeFiles::File> unit;
            for (; i < argc && std::filesystem::path(argv[i]).stem() == stem; ++i) {
                const std::filesystem::path from = argv[i];
                // In one read, so that the reading weighs little beside the writing measured.
                std::ifstream in(from, std::ios::binary);
                std::string& read = bytes.emplace_back(std::filesystem::file_size(from), '\0');
                if (!in.read(read.data(), static_cast<std::streamsize>(read.size())))
                    throw std::runtime_error("lecture impossible : " + from.string());
                unit.push_back({dir / from.filename(), {}});
            }
            for (std::size_t k = 0; k < unit.size(); ++k) unit[k].bytes = bytes[k];
            if (const auto failure = files.add(unit))
                throw std::runtime_error(failure->target.string() + " : " + failure->reason);
        }
        for (const auto& failure : files.commit())
            throw std::runtime_error(failure.target.string() + " : " + failure.reason);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_writes : %s\n", e.what());
        return 1;
    }
    return 0;
}
