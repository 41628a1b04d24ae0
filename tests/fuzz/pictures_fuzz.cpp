// The picture and sprite readers through the commands. The first byte chooses
// the file's extension, the rest is the file, alone in a fresh folder; info,
// render and convert --mask run on it in turn. Each gives a status of 0 to 3
// with a message for 1 and 2; a refusal leaves the folder as it was, with no
// temporary file; a success writes only its own files, and what convert
// writes is a whole image array that info and render take back.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "in_process.h"
#include "layout.h"
#include "workspace.h"

namespace {

void checkImageArray(const fuzz::Contents& files, const std::string& name)
{
    const auto found = files.find(name);
    if (found == files.end()) fuzz::fault("convert succeeded without writing " + name);
    const std::vector<std::uint8_t> bytes(found->second.begin(), found->second.end());
    if (bytes.size() < 4) fuzz::fault(name + " is shorter than its header");
    const int width = layout::word(bytes, 0), height = layout::word(bytes, 1);
    if (width < 1 || height < 1 || static_cast<long>(bytes.size()) != layout::arrayBytes(width, height))
        fuzz::fault(name + " of " + std::to_string(bytes.size()) + " bytes is no whole " + std::to_string(width) + "x" +
                    std::to_string(height) + " image array");
    if (!layout::paddingBitsClear(bytes)) fuzz::fault(name + " has padding bits set");
}

// Runs `args` and checks the status and the folder against the files it may write.
fuzz::Outcome run(const fuzz::Workspace& work, const std::vector<std::string>& args, const std::set<std::string>& writes)
{
    fuzz::Contents expected = fuzz::contents(work.path());
    const fuzz::Outcome outcome = fuzz::command(args);
    fuzz::checkStatus(outcome, args);
    fuzz::Contents after = fuzz::contents(work.path());
    if (outcome.status == 0)
        for (const auto& name : writes) expected.erase(name), after.erase(name);
    if (after != expected)
        fuzz::fault("status " + std::to_string(outcome.status) + " of" + fuzz::shown(args) + " changed the folder:\n" +
                    fuzz::differences(expected, after) + outcome.errors);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    static const char* const kExtensions[] = {".bmp", ".png", ".spt", ".msk"};
    const std::string name = std::string("F") + kExtensions[data[0] % 4];
    fuzz::Workspace work;
    work.write(name, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    fuzz::InFolder inside(work.path());

    run(work, {"info", name}, {});
    const fuzz::Outcome rendered = run(work, {"render", name, "-o", "R.png"}, {"R.png"});
    if (rendered.status == 0 && !fuzz::contents(work.path())["R.png"].starts_with("\x89PNG\r\n\x1a\n"))
        fuzz::fault("render succeeded without writing a PNG file");
    if (run(work, {"convert", "--mask", name}, {"F.spt", "F.msk"}).status != 0) return 0;
    const fuzz::Contents written = fuzz::contents(work.path());
    checkImageArray(written, "F.spt");
    checkImageArray(written, "F.msk");
    for (const std::vector<std::string>& back : {std::vector<std::string>{"info", "F.spt", "F.msk"},
                                                 std::vector<std::string>{"render", "F.spt", "-o", "S.png"}})
        if (const auto outcome = run(work, back, {"S.png"}); outcome.status != 0)
            fuzz::fault("what convert wrote is refused by" + fuzz::shown(back) + ":\n" + outcome.errors);
    return 0;
}
