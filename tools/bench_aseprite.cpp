// Writes the hostile Aseprite shapes tools/bench.sh reads at growing counts
// (tests/common/aseprite_fixtures.h): "nested", COUNT image layers under
// COUNT - 1 nested groups; "composited", the same with each group composited
// on its own; "palettes", COUNT frames of a 1x1 canvas, each with a palette
// chunk that claims 65,536 entries; "tags", COUNT frames of a 1x1 canvas and
// COUNT tags of one name, one a frame.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "aseprite_fixtures.h"
#include "aseprite_writer.h"

int main(int argc, char** argv)
{
    const std::string kind = argc == 4 ? argv[1] : "";
    const int count = argc == 4 ? std::atoi(argv[2]) : 0;
    if ((kind != "nested" && kind != "composited" && kind != "palettes" && kind != "tags") || count < 1) {
        std::fprintf(stderr, "usage : %s nested|composited|palettes|tags NOMBRE FICHIER\n", argv[0]);
        return 2;
    }
    try {
        const asefile::Sprite sprite = kind == "palettes" ? fixtures::paletteFrames(count, 65536)
                                       : kind == "tags"   ? fixtures::manyTags(count, count)
                                                          : fixtures::nestedGroups(count - 1, count, kind == "composited");
        asefile::save(argv[3], asefile::write(sprite));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_aseprite : %s\n", e.what());
        return 1;
    }
    return 0;
}
