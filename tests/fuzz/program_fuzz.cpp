// A headless run of the interactive program on a fuzzed file. The first byte
// chooses among the menu's choices 1 to 4, the second how many keys (0-7)
// follow the file's name, the next ones those keys from a short list of the
// viewers' keys; the rest is the file, SPRITES/F.SPT for choice 1 and
// SPRITES/F.BMP for the others, beside the standard PAL.BMP. The run ends with
// a status of 0 to 3, a message for 1 and 3, and nothing new in the folder
// but the sprite and mask a conversion writes.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bmp_writer.h"
#include "state/programme.h"
#include "control/run.h"
#include "system/dos_path.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "machine/machine.h"
#include "workspace.h"

namespace {

const char* const kKeys[] = {"{Left}", "{Right}", "{Up}", "{Down}", "{Enter}",
                             "{F1}", "{Esc}", "x", "{Right*8}", "{Left*8}"};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

std::string standardPalette()
{
    const auto bytes = tools::bmp4(16, 16, std::vector<std::uint8_t>(256, 1), tools::vgaPalette());
    return {bytes.begin(), bytes.end()};
}

// The files a conversion of F.BMP writes, in whatever case the program names them.
bool conversionOutput(const std::string& name)
{
    if (!name.starts_with("SPRITES/")) return false;
    const std::string_view file = std::string_view(name).substr(8);
    return rt::sameDosName(file, "F.SPT") || rt::sameDosName(file, "F.MSK");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const char choice = static_cast<char>('1' + data[0] % 4);
    const std::size_t keyCount = data[1] % 8;
    if (size < 2 + keyCount) return 0;
    std::string script = std::string(1, choice) + "f{Enter}";
    for (std::size_t i = 0; i < keyCount; ++i) script += kKeys[data[2 + i] % kKeyCount];
    const std::string_view file(reinterpret_cast<const char*>(data) + 2 + keyCount, size - 2 - keyCount);

    static const std::string palette = standardPalette();
    fuzz::Workspace work;
    work.write("SPRITES/PAL.BMP", palette);
    work.write(choice == '1' ? "SPRITES/F.SPT" : "SPRITES/F.BMP", file);
    const fuzz::Contents before = fuzz::contents(work.path());

    rt::HeadlessHost host(rt::parseKeyScript(script));
    rt::Machine machine(host, work.path());
    Programme programme(machine);
    std::ostringstream errors;
    const int status = runProgram(programme, RunOutputs{}, errors);

    if (status < 0 || status > 3) fuzz::fault("status " + std::to_string(status) + " for the keys " + script);
    if ((status == 1 || status == 3) && errors.str().empty())
        fuzz::fault("status " + std::to_string(status) + " and no message for the keys " + script);
    fuzz::Contents after = fuzz::contents(work.path());
    std::erase_if(after, [&](const auto& entry) { return conversionOutput(entry.first) && !before.contains(entry.first); });
    if (after != before)
        fuzz::fault("the keys " + script + " changed the folder:\n" + fuzz::differences(before, after) + errors.str());
    return 0;
}
