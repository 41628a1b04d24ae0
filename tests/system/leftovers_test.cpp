// What runs that are over left behind, removed by the next write in its folder.
#include "system/leftovers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "system/safe_write.h"
#include "system/temporaries.h"
#include "temp_folder.h"

namespace {

// A temporary file's name says which run wrote it; the next write in its
// folder removes those of the runs that are over, and only those.
TEST(WholeFiles, TheNextWriteRemovesTheTemporaryFilesOfRunsThatAreOverOnly)
{
    const rt::Writer& self = rt::thisRun();
    if (self.place.empty()) GTEST_SKIP() << "no /proc: no run can be told apart from another";
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    const auto liveStart = rt::startOf(live);
    ASSERT_TRUE(liveStart);
    const auto name = [](const std::string& place, pid_t pid, std::uint64_t start) {
        return ".sprite12-" + place + "-" + std::to_string(pid) + "-" + std::to_string(start) + "-7";
    };
    TempFolder dir;
    const std::vector<std::string> removed{name(self.place, dead, 1), name(self.place, live, *liveStart + 1)};
    const std::vector<std::string> kept{
        name(self.place, live, *liveStart), name(self.place, self.pid, self.start),
        name("0123456789abcdef", dead, 1),  // another machine's or container's run: who knows
        name("0", dead, 1), ".sprite12-Ab12Cd", ".sprite12-notes.txt", "dessin.bmp"};
    for (const auto& n : removed) dir.write(n, "x");
    for (const auto& n : kept) dir.write(n, "x");
    rt::WholeFiles files;
    EXPECT_FALSE(files.add({{dir.path() / "A.spt", "sprite"}}));
    EXPECT_TRUE(files.commit().empty());
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);

    std::vector<std::string> left = kept;
    left.push_back("A.spt");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.files(), left);
}

}  // namespace
