// What the page calls: the program, a command, and the keys it is typed.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "control/run.h"
#include "control/unforeseen.h"
#include "formats/picture_file.h"
#include "host/dom_keys.h"
#include "host/web_host.h"
#include "sheets/limits.h"

namespace {

// What a run or a command printed, for the page to show.
EM_JS(void, page_report, (const char* out, const char* errors), {
    Module.page.report(UTF8ToString(out), UTF8ToString(errors));
});

// The page shows a command's messages whole: the progress line that convert
// keeps rewriting on a terminal has no place there. Emscripten's stderr is a
// terminal until something else takes its place.
void stderrIsNoTerminal()
{
    if (!isatty(STDERR_FILENO)) return;
    const int none = open("/dev/null", O_WRONLY);
    if (none >= 0 && none != STDERR_FILENO) {
        dup2(none, STDERR_FILENO);
        close(none);
    }
}

// Emscripten starts with a umask of 0777, which would leave every file the
// program writes unreadable, to the page too; a shell's usual mask instead.
void usualUmask() { ::umask(022); }

}  // namespace

extern "C" {

// One run of the program in the current directory, until it ends: its exit status.
EMSCRIPTEN_KEEPALIVE int sprite12_run()
{
    usualUmask();
    std::ostringstream errors;
    const int status = unforeseenInFrench(
        [&] {
            web::PageHost host;
            rt::Machine machine(host, std::filesystem::current_path());
            Programme programme(machine);
            return runProgram(programme, RunOutputs{}, errors);
        },
        errors);
    page_report("", errors.str().c_str());
    return status;
}

// The command of the `count` arguments in `args`, each ended by a zero byte,
// in the current directory: its exit status.
EMSCRIPTEN_KEEPALIVE int sprite12_command(const char* args, int count)
{
    usualUmask();
    stderrIsNoTerminal();
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i, args += list.back().size() + 1) list.emplace_back(args);
    std::ostringstream out, errors;
    const int status = unforeseenInFrench(
        [&] {
            const auto ran = commands::runCommandLine(list, std::filesystem::current_path(), out, errors);
            return ran ? *ran : commands::badCommandLine(errors, "aucune commande donnée", "sprite12 help");
        },
        errors);
    page_report(out.str().c_str(), errors.str().c_str());
    return status;
}

// Whether the page has the browser decode a PNG of `width` x `height` (as
// its IHDR says) for a command: 1 when the command may take it, 0 when it
// refuses it from its size. `whole` is for a picture that convert takes
// without a grid: one frame, which the screen and an image array must hold.
EMSCRIPTEN_KEEPALIVE int sprite12_png_decodable(double width, double height, int whole)
{
    const auto w = static_cast<std::int64_t>(width), h = static_cast<std::int64_t>(height);
    if (formats::sizeRefusal(w, h, formats::kPictureLimits)) return 0;
    return whole && sheets::frameRefusal("image", static_cast<long>(w), static_cast<long>(h)) ? 0 : 1;
}

// A press on the page, as keyOfDomKey takes it: 1 when it is a key for the
// program, which the running program then reads; 0 when the browser keeps it.
EMSCRIPTEN_KEEPALIVE int sprite12_key(const char* key, int ctrl, int altOrMeta)
{
    auto typed = web::keyOfDomKey(key, {ctrl != 0, altOrMeta != 0});
    if (!typed) return 0;
    web::typed(std::move(*typed));
    return 1;
}

}
