// The command line run in-process: a command whose output stream cannot take
// what it prints fails as main's does on a full disk; one that printed nothing
// is left alone.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "commands/command_line.h"
#include "fixtures.h"
#include "harness.h"

namespace {

// A stream that takes nothing, as a full disk.
class Full : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(LostOutput, MakesTheRunFailAndKeepsAnEarlierFailure)
{
    harness::TempDir dir;
    fixtures::writeBitmap(dir.path() / "X.BMP", fixtures::stripes(4, 4));
    const std::string picture = (dir.path() / "X.BMP").string(), absent = (dir.path() / "ABSENT.BMP").string();
    const std::string lost = "sprite12 : écriture de la sortie standard impossible\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        bool said;  // whether the lost output is reported
    };
    const Case cases[] = {
        {{"help"}, 1, true},
        {{"info", "--help"}, 1, true},
        {{"info", picture}, 1, true},
        {{"info", "--basic", picture}, 1, true},
        {{"info", picture, absent}, 1, true},
        {{"info", "--inconnue"}, 2, false},
        {{"help", "inconnue"}, 2, false},
        {{"convert", picture}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        Full full;
        std::ostream out(&full);
        std::ostringstream errors;
        EXPECT_EQ(commands::runCommandLine(c.args, dir.path(), out, errors), c.status);
        EXPECT_EQ(errors.str().ends_with(lost), c.said) << errors.str();
        EXPECT_EQ(errors.str().find(lost), errors.str().rfind(lost)) << "said once";
    }
}

}  // namespace
