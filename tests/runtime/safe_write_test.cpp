// Whole files written together: nothing reaches a target before the commit,
// everything does after it, the files of one unit all or none, and no
// temporary file is ever left behind, nor one of a run that is over.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "system/safe_write.h"
#include "system/temporaries.h"
#include "temp_folder.h"

namespace {

using Files = std::vector<rt::WholeFiles::File>;

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WholeFiles, TargetsChangeOnlyAtTheCommitAndAllAtOnce)
{
    TempFolder dir;
    dir.write("A.spt", std::string(1000, 'x'));
    {
        rt::WholeFiles files;
        EXPECT_FALSE(files.add({{dir.path() / "A.spt", "nouveau"}, {dir.path() / "A.msk", "masque"}}));
        EXPECT_FALSE(files.add({{dir.path() / "B.spt", "autre"}}));
        EXPECT_EQ(contents(dir.path() / "A.spt"), std::string(1000, 'x')) << "the older file stays until the commit";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "A.msk"));
        EXPECT_TRUE(files.commit().empty());
    }
    EXPECT_EQ(contents(dir.path() / "A.spt"), "nouveau") << "replaced whole, no stale tail";
    EXPECT_EQ(contents(dir.path() / "A.msk"), "masque");
    EXPECT_EQ(contents(dir.path() / "B.spt"), "autre");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.msk", "A.spt", "B.spt"}));
}

// Where the file system has unnamed files, a run killed before its commit leaves nothing.
TEST(WholeFiles, NoTemporaryFileHasANameBeforeTheCommit)
{
    TempFolder dir;
    const int unnamed = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed < 0) GTEST_SKIP() << "the temporary folder's file system has no unnamed files";
    ::close(unnamed);
    rt::WholeFiles files;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(files.add({{dir.path() / (std::to_string(i) + ".spt"), "x"}}));
    EXPECT_EQ(dir.files(), std::vector<std::string>{});
    EXPECT_TRUE(files.commit().empty());
    EXPECT_EQ(dir.files().size(), 50u);
}

TEST(WholeFiles, WhatIsNotCommittedIsRemovedAndTouchesNothing)
{
    TempFolder dir;
    dir.write("A.spt", "ancien");
    {
        rt::WholeFiles files;
        EXPECT_FALSE(files.add({{dir.path() / "A.spt", "nouveau"}}));
    }
    EXPECT_EQ(contents(dir.path() / "A.spt"), "ancien");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.spt"}));
}

TEST(WholeFiles, AUnitThatCannotTakeItsPlaceIsReportedAndTheOthersLand)
{
    TempFolder dir;
    rt::WholeFiles files;
    EXPECT_FALSE(files.add({{dir.path() / "A.spt", "sprite"}}));
    EXPECT_FALSE(files.add({{dir.path() / "B.msk", "masque"}}));
    // Between the writing and the commit, a folder with something in it takes B's name.
    dir.write("B.msk/dedans", "x");
    const auto failures = files.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, dir.path() / "B.msk");
    EXPECT_EQ(failures[0].reason, "c'est un répertoire");
    EXPECT_EQ(contents(dir.path() / "A.spt"), "sprite");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.spt", "B.msk", "B.msk/dedans"}));

    const auto refused = files.add({{dir.path() / "B.msk", "masque"}});
    ASSERT_TRUE(refused) << "a folder is no file to write";
    EXPECT_EQ(refused->reason, "c'est un répertoire");
}

// Whichever file of a pair cannot take its place, when the pair is written or
// when it is committed, the pair's older files stay as they were, byte for byte.
TEST(WholeFiles, APairReplacesItsOlderFilesWholeOrNotAtAll)
{
    struct Case {
        const char* what;
        const char* failing;  // the file that cannot be written
        bool atCommit;        // a folder takes its name after the writing, else the file is too large
    };
    for (const Case c : {Case{"the sprite, too large", "A.spt", false}, Case{"the mask, too large", "A.msk", false},
                         Case{"the sprite, at the commit", "A.spt", true},
                         Case{"the mask, at the commit", "A.msk", true}}) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string olderSprite(700, 's'), olderMask(900, 'm');
        dir.write("A.spt", olderSprite);
        dir.write("A.msk", olderMask);
        const bool spriteFails = std::string(c.failing) == "A.spt";
        // Past a file-size limit a write fails with EFBIG, as on a full disk.
        const std::string small(100, 'n'), large(5000, 'N');
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        const auto xfsz = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before;
        limit.rlim_cur = 4096;
        if (!c.atCommit) ::setrlimit(RLIMIT_FSIZE, &limit);
        rt::WholeFiles files;
        const auto failure = files.add({{dir.path() / "A.spt", spriteFails && !c.atCommit ? large : small},
                                        {dir.path() / "A.msk", !spriteFails && !c.atCommit ? large : small}});
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, xfsz);

        std::vector<rt::WholeFiles::Failure> failures;
        if (c.atCommit) {
            ASSERT_FALSE(failure);
            std::filesystem::remove(dir.path() / c.failing);
            dir.write(std::string(c.failing) + "/dedans", "x");
            failures = files.commit();
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->reason, "fichier trop gros pour la limite de taille des fichiers");
            failures.push_back(*failure);
            EXPECT_TRUE(files.commit().empty()) << "nothing of the pair is left to commit";
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].target, dir.path() / c.failing);
        EXPECT_EQ(failures[0].unit, (std::vector<std::filesystem::path>{dir.path() / "A.spt", dir.path() / "A.msk"}));
        EXPECT_TRUE(failures[0].replaced.empty());
        if (!c.atCommit || !spriteFails) {
            EXPECT_EQ(contents(dir.path() / "A.spt"), olderSprite);
        }
        if (!c.atCommit || spriteFails) {
            EXPECT_EQ(contents(dir.path() / "A.msk"), olderMask);
        }
        const std::vector<std::string> unchanged{"A.msk", "A.spt"};
        const std::vector<std::string> folderInTheWay{"A.msk", "A.msk/dedans", "A.spt"},
            folderInTheWayOfTheSprite{"A.msk", "A.spt", "A.spt/dedans"};
        EXPECT_EQ(dir.files(), !c.atCommit ? unchanged : spriteFails ? folderInTheWayOfTheSprite : folderInTheWay)
            << "no temporary file left";
    }
}

// A new file takes its name at once at the commit, but only while nothing has
// it: what has taken the name since the writing is replaced, or stops the
// unit, as when the name was taken before it.
TEST(WholeFiles, ANewPairTakesItsNamesOnlyIfTheyAreStillFree)
{
    TempFolder dir;
    rt::WholeFiles files;
    EXPECT_FALSE(files.add({{dir.path() / "A.spt", "sprite A"}, {dir.path() / "A.msk", "masque A"}}));
    EXPECT_FALSE(files.add({{dir.path() / "B.spt", "sprite B"}, {dir.path() / "B.msk", "masque B"}}));
    EXPECT_FALSE(files.add({{dir.path() / "C.spt", "sprite C"}, {dir.path() / "C.msk", "masque C"}}));
    dir.write("A.spt", "venu entre-temps");
    dir.write("B.msk/dedans", "x");
    const auto failures = files.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, dir.path() / "B.msk");
    EXPECT_EQ(failures[0].reason, "c'est un répertoire");
    EXPECT_TRUE(failures[0].replaced.empty());
    EXPECT_EQ(contents(dir.path() / "A.spt"), "sprite A");
    EXPECT_EQ(contents(dir.path() / "A.msk"), "masque A");
    EXPECT_EQ(contents(dir.path() / "C.spt"), "sprite C");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.msk", "A.spt", "B.msk", "B.msk/dedans", "C.msk", "C.spt"}))
        << "B's sprite, in place for a moment, is gone again";
}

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

TEST(WholeFiles, ATemporaryFileNameGivesItsWriter)
{
    const rt::Writer& self = rt::thisRun();
    const auto name = rt::temporaryName("dossier");
    EXPECT_EQ(name.parent_path(), "dossier");
    const auto writer = rt::writerOf(name.filename().string());
    ASSERT_TRUE(writer) << name;
    EXPECT_EQ(writer->place, self.place);
    EXPECT_EQ(writer->pid, ::getpid());
    EXPECT_EQ(writer->start, self.start);
    EXPECT_NE(rt::temporaryName("dossier"), name) << "each name once";
    for (const char* other : {".sprite12-0-0-1-2", ".sprite12-0--5-1-2", ".sprite12-0-5-1", ".sprite12-0-5-1-2-3",
                              ".sprite12-0-5-1-x", ".sprite12-ABCDEF0123456789-5-1-2", "sprite12-0-5-1-2"})
        EXPECT_FALSE(rt::writerOf(other)) << other;
}

}  // namespace
