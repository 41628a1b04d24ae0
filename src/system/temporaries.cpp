#include "system/temporaries.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace rt {
namespace {

constexpr const char* kPrefix = ".sprite12-";
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The registry is the one state a signal handler reads. Whoever changes it,
// or replaces files, owns it (kProgram) with those signals blocked in its own
// thread; a handler that runs in another thread waits until it is free, then
// owns it (kHandler) until the process is gone.
enum Owner { kFree, kProgram, kHandler };
std::atomic<int> owner{kFree};

struct Registry {
    std::vector<std::string> names;  // "" for a free entry
    std::vector<std::size_t> free;
};
// Never destroyed: a signal may come while the program's statics are.
Registry& registry = *new Registry;

std::atomic<unsigned long> namesGiven{0};
struct sigaction actionsBefore[std::size(kEndingSignals)];

void take(int who)
{
    int expected = kFree;
    while (!owner.compare_exchange_weak(expected, who)) {
        expected = kFree;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

extern "C" void removeAndEnd(int number)
{
    take(kHandler);
    for (const std::string& name : registry.names)
        if (!name.empty()) ::unlink(name.c_str());
    // The signal, blocked while its handler runs, ends the run as soon as the handler returns.
    ::signal(number, SIG_DFL);
    ::raise(number);
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndingSignals) sigaddset(&set, s);
    return set;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// This boot of this machine and this process namespace, where a process id
// means one process: 16 hexadecimal digits, or "" when the system does not say.
std::string place()
{
    const std::string boot = fileText("/proc/sys/kernel/random/boot_id");
    char ns[64];
    const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns);
    if (boot.empty() || length <= 0) return "";
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : boot + std::string(ns, static_cast<std::size_t>(length))) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

template <typename Number>
bool parse(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const Writer& thisRun()
{
    static const Writer run = [] {
        Writer w{place(), ::getpid(), 0};
        if (const auto start = startOf(w.pid)) w.start = *start;
        else w.place.clear();
        return w;
    }();
    return run;
}

std::optional<Writer> writerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(std::string_view(kPrefix).size());
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t dash = i < 3 ? name.find('-') : name.size();
        if (dash == std::string_view::npos) return std::nullopt;
        fields[i] = name.substr(0, dash);
        name.remove_prefix(i < 3 ? dash + 1 : dash);
    }
    Writer w;
    unsigned long number = 0;
    if (!parse(fields[1], w.pid) || w.pid <= 0 || !parse(fields[2], w.start) || !parse(fields[3], number))
        return std::nullopt;
    if (fields[0] != "0") {
        if (fields[0].size() != 16 || fields[0].find_first_not_of("0123456789abcdef") != std::string_view::npos)
            return std::nullopt;
        w.place = fields[0];
    }
    return w;
}

std::optional<std::uint64_t> startOf(pid_t pid)
{
    // The 22nd field of /proc/PID/stat, counted after the name in brackets, which may hold anything.
    const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    std::uint64_t start = 0;
    if (!parse(field, start)) return std::nullopt;
    return start;
}

std::filesystem::path temporaryName(const std::filesystem::path& folder)
{
    const Writer& run = thisRun();
    return folder / (kPrefix + (run.place.empty() ? "0" : run.place) + "-" + std::to_string(run.pid) + "-" +
                     std::to_string(run.start) + "-" + std::to_string(namesGiven++));
}

TemporariesHeld::TemporariesHeld()
{
    const sigset_t ending = endingSignals();
    ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
    take(kProgram);
}

TemporariesHeld::~TemporariesHeld()
{
    owner.store(kFree);
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

std::size_t enrolTemporary(const std::filesystem::path& name)
{
    if (registry.free.empty()) {
        registry.names.push_back(name.string());
        return registry.names.size() - 1;
    }
    const std::size_t entry = registry.free.back();
    registry.free.pop_back();
    registry.names[entry] = name.string();
    return entry;
}

void dropTemporary(std::size_t entry)
{
    registry.names[entry].clear();
    registry.free.push_back(entry);
}

void removeTemporariesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    action.sa_mask = endingSignals();
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // An ignored signal stays ignored: nohup's SIGHUP, a background job's SIGINT.
        if (::sigaction(kEndingSignals[i], nullptr, &actionsBefore[i]) == 0 && actionsBefore[i].sa_handler != SIG_IGN)
            ::sigaction(kEndingSignals[i], &action, nullptr);
    }
}

void leaveInterruptsToTheWindow()
{
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] != SIGHUP) ::sigaction(kEndingSignals[i], &actionsBefore[i], nullptr);
}

}  // namespace rt
