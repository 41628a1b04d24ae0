// Whole files written together: nothing reaches a target before the commit,
// everything does after it, and no temporary file is ever left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/safe_write.h"
#include "temp_folder.h"

namespace {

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
        files.add(dir.path() / "A.spt", "nouveau");
        files.add(dir.path() / "B.msk", "masque");
        EXPECT_EQ(contents(dir.path() / "A.spt"), std::string(1000, 'x')) << "the older file stays until the commit";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "B.msk"));
        EXPECT_TRUE(files.commit().empty());
    }
    EXPECT_EQ(contents(dir.path() / "A.spt"), "nouveau") << "replaced whole, no stale tail";
    EXPECT_EQ(contents(dir.path() / "B.msk"), "masque");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.spt", "B.msk"}));
}

TEST(WholeFiles, WhatIsNotCommittedIsRemovedAndTouchesNothing)
{
    TempFolder dir;
    dir.write("A.spt", "ancien");
    {
        rt::WholeFiles files;
        files.add(dir.path() / "A.spt", "nouveau");
    }
    EXPECT_EQ(contents(dir.path() / "A.spt"), "ancien");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.spt"}));
}

TEST(WholeFiles, AFileThatCannotTakeItsPlaceIsReportedAndTheOthersLand)
{
    TempFolder dir;
    rt::WholeFiles files;
    files.add(dir.path() / "A.spt", "sprite");
    files.add(dir.path() / "B.msk", "masque");
    // Between the writing and the commit, a folder with something in it takes B's name.
    dir.write("B.msk/dedans", "x");
    const auto failures = files.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, dir.path() / "B.msk");
    EXPECT_FALSE(failures[0].reason.empty());
    EXPECT_EQ(contents(dir.path() / "A.spt"), "sprite");
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"A.spt", "B.msk", "B.msk/dedans"}));

    EXPECT_THROW(files.add(dir.path() / "B.msk", "masque"), rt::WriteFailure) << "a folder is no file to write";
}

}  // namespace
