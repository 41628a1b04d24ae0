// What writing a conversion's files costs by itself, for tools/bench.sh: reads
// each FILE and writes its bytes into DIR under the same name, through the
// writer convert uses (a temporary file each, one sync for them all, then
// the renames), with no conversion at all.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "runtime/safe_write.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage : %s DOSSIER FICHIER...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        rt::WholeFiles files;
        for (int i = 2; i < argc; ++i) {
            const std::filesystem::path from = argv[i];
            std::ifstream in(from, std::ios::binary);
            if (!in) throw std::runtime_error("lecture impossible : " + from.string());
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            files.add(dir / from.filename(), bytes);
        }
        for (const auto& failure : files.commit())
            throw std::runtime_error(failure.target.string() + " : " + failure.reason);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_writes : %s\n", e.what());
        return 1;
    }
    return 0;
}
