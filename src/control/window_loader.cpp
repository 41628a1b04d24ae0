#include "control/window_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "hosts/window_module.h"
#include "system/errors.h"

namespace {

namespace fs = std::filesystem;

// Where the module may be, first found first taken: beside the executable, as
// the build leaves it, or in the module folder (lib/ARCH/sprite12/) of the
// prefix whose bin/ the executable is installed in.
std::array<fs::path, 2> modulePlaces(const fs::path& executable)
{
    const fs::path folder = executable.parent_path();
    return {folder / SPRITE12_WINDOW_MODULE, folder.parent_path() / SPRITE12_MODULE_DIR / SPRITE12_WINDOW_MODULE};
}

std::unique_ptr<rt::Host> fail(std::string& error, const std::string& detail)
{
    error = rt::noWindow(detail);
    return nullptr;
}

}  // namespace

std::unique_ptr<rt::Host> openWindow(int scale, std::string& error, std::string& notice)
{
    std::error_code failed;
    const fs::path executable = fs::read_symlink("/proc/self/exe", failed);
    if (failed) return fail(error, "emplacement du programme inconnu : " + rt::systemReason(failed.value()));
    const auto places = modulePlaces(executable);
    const auto module = std::find_if(places.begin(), places.end(), [](const fs::path& place) {
        std::error_code ignored;
        return fs::is_regular_file(place, ignored);
    });
    if (module == places.end())
        return fail(error, "module de la fenêtre introuvable : " + places[0].string() + ", " + places[1].string());

    // The module stays loaded to the end of the process: the host's code is in
    // it, and SDL's libraries do not all take kindly to being unloaded.
    void* handle = dlopen(module->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(error, std::string("module de la fenêtre : ") + dlerror());
    const auto open = reinterpret_cast<decltype(&sprite12_open_window)>(dlsym(handle, kOpenWindowSymbol));
    if (!open) return fail(error, std::string("module de la fenêtre : ") + dlerror());
    return std::unique_ptr<rt::Host>(open(scale, error, notice));
}
