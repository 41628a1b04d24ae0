// The names of the temporary files: each says which run wrote it.
#include "system/temporaries.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A temporary name made for this run is read back into its writer, and names of nearly the right
// form are refused.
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
    // In turn: pid zero, a negative pid, a field too few, one too many, a last field that is no
    // number, a place in capitals, and no leading dot.
    for (const char* other : {".sprite12-0-0-1-2", ".sprite12-0--5-1-2", ".sprite12-0-5-1", ".sprite12-0-5-1-2-3",
                              ".sprite12-0-5-1-x", ".sprite12-ABCDEF0123456789-5-1-2", "sprite12-0-5-1-2"})
        EXPECT_FALSE(rt::writerOf(other)) << other;
}

}  // namespace
