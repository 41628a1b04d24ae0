// Whole files written together: nothing reaches a target before the commit,
// everything does after it, the files of one unit all or none, and no
// temporary file is ever left behind, nor one of a run that is over.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "system/safe_write.h"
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

}  // namespace
