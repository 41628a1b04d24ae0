// The "dir" command carried out without a shell: its wide listing, its messages, what it refuses.
#include "system/dir_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "temp_folder.h"

namespace {

// Command lines go through rt::runCommandLine on a temporary folder, and the lines it returns are
// checked. A successful listing is taken apart by parse into names, names per row and count line,
// which the tests compare with the files the fixture wrote. A search that finds nothing and a
// command other than dir are known by their message instead. The last test ignores the output and
// compares the folder's entries before and after each command.
constexpr const char* kNotFound = "Fichier introuvable";
constexpr const char* kRefused = "Commande ou nom de fichier incorrect";
// The hex escape ends at the p only because p is no hex digit; a letter from a to f there would
// become part of it.
const std::string kHeader = " R\x82pertoire de ";  // CP850

class DirCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three bitmaps differ in the case of their extension and add up to 100+20+3=123
        // bytes, the total the wide listing must show.
        folder.write("sprites/BALLE.BMP", std::string(100, 'b'));
        folder.write("sprites/fond.bmp", std::string(20, 'f'));
        folder.write("sprites/Tir.Bmp", std::string(3, 't'));
        folder.write("sprites/notes.txt", "notes");
        // A folder whose name fits *.bmp: it must be neither listed nor counted.
        std::filesystem::create_directories(folder.path() / "sprites/DOSSIER.BMP");
    }

    std::vector<std::string> run(const std::string& commandLine) const { return rt::runCommandLine(paths, commandLine); }

    // The names of the wide listing, each checked to begin a 16-column slot; and
    // the number of names of each row.
    struct Listing {
        // A multiset, so the order of the listing does not matter but a name listed twice does.
        std::multiset<std::string> names;
        std::vector<int> perRow;
        std::string countLine;
    };
    // Finds the header, skips the blank lines after it, then reads rows of names until a blank
    // line or the count line. The count line must follow the last row directly, or countLine stays
    // empty.
    static Listing parse(const std::vector<std::string>& lines)
    {
        Listing listing;
        auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with(kHeader); });
        EXPECT_NE(line, lines.end()) << "no header line";
        // EXPECT_NE does not stop the function, and the loop below may not step past the end.
        if (line == lines.end()) return listing;
        for (++line; line != lines.end() && line->empty(); ++line) {}
        for (; line != lines.end() && !line->empty() && line->find("fichier(s)") == std::string::npos; ++line) {
            EXPECT_LE(line->size(), 80u);
            int count = 0;
            // 80 columns hold five slots of 16. The last slot of a row may be shorter, since
            // substr stops at the end of the line.
            for (std::size_t slot = 0; slot < line->size(); slot += 16) {
                const std::string cell = line->substr(slot, 16);
                EXPECT_NE(cell[0], ' ') << "a name begins each slot: " << *line;
                // Cuts the padding: BALLE.BMP followed by seven spaces gives back its nine
                // characters.
                listing.names.insert(cell.substr(0, cell.find_last_not_of(' ') + 1));
                ++count;
            }
            listing.perRow.push_back(count);
        }
        if (line != lines.end()) listing.countLine = *line;
        return listing;
    }

    // Must stay before paths, which is built from this folder's path.
    TempFolder folder;
    rt::DosPaths paths{folder.path()};
};

TEST_F(DirCommandTest, ListsTheMatchingFilesWide)
{
    for (const std::string command : {"dir .\\SPRITES\\*.bmp /w", "DIR sprites\\*.BMP /W"}) {
        SCOPED_TRACE(command);
        const auto lines = run(command);
        const Listing listing = parse(lines);
        EXPECT_EQ(listing.names, (std::multiset<std::string>{"BALLE.BMP", "fond.bmp", "Tir.Bmp"}));
        EXPECT_EQ(listing.perRow, std::vector<int>{3});
        EXPECT_TRUE(std::regex_match(listing.countLine, std::regex(" *3 fichier\\(s\\) +123 octets")))
            << listing.countLine;
        const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with(kHeader); });
        ASSERT_NE(header, lines.end());
        std::string folderShown = *header;
        std::transform(folderShown.begin(), folderShown.end(), folderShown.begin(), ::toupper);
        // The header may show the folder as typed or as it is on the disk, hence the capitals.
        EXPECT_NE(folderShown.find("SPRITES"), std::string::npos) << "the header names the folder: " << *header;
    }
}

TEST_F(DirCommandTest, ManyNamesFillRowsOfFiveSlots)
{
    std::multiset<std::string> expected;
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "IMAGE" + std::to_string(i) + ".SPT";
        folder.write("many/" + name, "12");
        expected.insert(name);
    }
    const Listing listing = parse(run("dir .\\MANY\\*.spt /w"));
    EXPECT_EQ(listing.names, expected);
    // Seven names at five to a row leave two for the second row; at 2 bytes each they make 14.
    EXPECT_EQ(listing.perRow, (std::vector<int>{5, 2}));
    EXPECT_TRUE(std::regex_match(listing.countLine, std::regex(" *7 fichier\\(s\\) +14 octets"))) << listing.countLine;
}

TEST_F(DirCommandTest, NothingToListIsFichierIntrouvable)
{
    // In turn: a folder that does not exist, a folder where nothing fits the pattern, and a file
    // used as if it were a folder.
    for (const char* command : {"dir .\\ABSENT\\*.BMP /w", "dir .\\SPRITES\\*.XYZ /w", "dir .\\sprites\\notes.txt\\*.* /w"}) {
        SCOPED_TRACE(command);
        const auto lines = run(command);
        EXPECT_NE(std::find(lines.begin(), lines.end(), kNotFound), lines.end());
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("fichier(s)") != std::string::npos; }));
    }
}

TEST_F(DirCommandTest, OtherCommandsAreRefused)
{
    // The message must be the only line returned. "dirx" shows that beginning with dir is not
    // enough.
    for (const char* command : {"del *.*", "copy a b", "echo salut", "type notes.txt", "dirx", "format c:"})
        EXPECT_EQ(run(command), std::vector<std::string>{kRefused}) << command;
}

TEST_F(DirCommandTest, NoShellEverRuns)
{
    const std::string base = folder.path().string();
    // A file that exists, so that an rm that ran would show as a missing entry, just as a touch
    // would show as a new PWNED.
    const std::string victim = (folder.path() / "sprites/BALLE.BMP").string();
    const std::string commands[] = {
        "dir .\\SPRITES\\*.bmp /w & touch " + base + "/PWNED",
        "dir .\\SPRITES\\*.bmp /w && touch " + base + "/PWNED",
        "dir .\\SPRITES\\*.bmp /w; touch " + base + "/PWNED",
        "dir `touch " + base + "/PWNED`",
        "dir $(touch " + base + "/PWNED)",
        "dir .\\SPRITES\\*.bmp /w > " + base + "/PWNED",
        "dir .\\SPRITES\\*.bmp /w | rm " + victim,
        "dir .\\SPRITES\\*.bmp /w\nrm " + victim,
        "del *.*",
        "del .\\SPRITES\\*.*",
        "rm -f " + victim,
    };
    const auto before = folder.entries();
    for (const auto& command : commands) {
        run(command);
        // Compared after each command, so that the failure names the one that changed the folder.
        EXPECT_EQ(folder.entries(), before) << command;
    }
}

}  // namespace
