// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigFile.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace ondrix {
namespace {
namespace fs = std::filesystem;

// Runs LoadConfigFile and SaveConfigFile against real files in a temporary folder. Put and Slurp
// write and read raw bytes, so line endings are seen as they are on disk, and Entries lists a
// folder so that a leftover temporary file would show. A test prepares the file or its folder,
// loads or saves, and then compares the status with what is on disk. The saves share kDevices as
// their device lists.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// when Put returns. An existing file is replaced.
void Put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A directory iterator gives no fixed order, hence the sort before names are compared.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Entry 0 is NONE, so 1 is the highest valid entry in both lists.
const DeviceLists kDevices{{"NONE", "KEYS"}, {"NONE", "MU80"}};

TEST(ConfigFileIo, MissingFileGivesDefaultsAndAFirstSaveCreatesFolderAndFile) {
    test::TempDir dir;
    // The folder "ondrix" does not exist yet; the save has to create it.
    const auto path = dir / "ondrix" / "ONDRIX.INI";
    const auto loaded = LoadConfigFile(path);
    EXPECT_EQ(loaded.status, ReadStatus::Missing);
    // No value means that no synth was ever stored, which differs from a stored MU80.
    EXPECT_EQ(ReadSynthSetting(loaded.document), std::nullopt);
    const auto v = ReadConfig(loaded.document, kDevices);
    EXPECT_EQ(v.deviceNumber, 0);
    EXPECT_EQ(v.midiThru, 0);
    EXPECT_EQ(v.timeBase, 11);

    ConfigValues out;
    out.outAEntry = 1;
    out.synth = {1, MODEL_DB50};
    ASSERT_TRUE(SaveConfigFile(path, out, kDevices));
    const auto again = LoadConfigFile(path);
    ASSERT_EQ(again.status, ReadStatus::Read);
    EXPECT_EQ(ReadConfig(again.document, kDevices).outAEntry, 1);
    EXPECT_EQ(ReadSynthSetting(again.document), (SynthChoice{1, MODEL_DB50}));
    // A single entry also shows that no temporary file is left behind.
    EXPECT_EQ(Entries(dir / "ondrix"), std::vector<std::string>{"ONDRIX.INI"});
}

// Saving updates the file as it is at that moment, like a profile write:
// keys added by someone else since the start are kept, and CRLF files read.
TEST(ConfigFileIo, SaveKeepsWhatTheFileHoldsNow) {
    test::TempDir dir;
    const auto path = dir / "ONDRIX.INI";
    Put(path, "[OPTIONS]\r\nTempo=100\r\n");
    const auto start = LoadConfigFile(path);
    EXPECT_DOUBLE_EQ(ReadConfig(start.document, kDevices).tempo, 100.0);

    Put(path, "[OPTIONS]\r\nTempo=100\r\n[Added]\r\nKey=later\r\n");
    // The save gets only the path, not the document loaded above, so it can keep [Added] only by
    // reading the file again.
    ASSERT_TRUE(SaveConfigFile(path, ConfigValues{}, kDevices));
    const auto text = Slurp(path);
    // The file held CRLF; the search for bare line feeds shows that it is written back with LF.
    EXPECT_NE(text.find("[Added]\nKey=later\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Tempo=120.000000\n"), std::string::npos) << text;
}

TEST(ConfigFileIo, UnwritableFolderIsReportedAndTheOldFileStays) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    test::TempDir dir;
    const auto path = dir / "ONDRIX.INI";
    Put(path, "[OPTIONS]\nTempo=99\n");
    // The file can still be read, but without write permission on the folder no new file can be
    // created beside it.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = SaveConfigFile(path, ConfigValues{}, kDevices);
    // Write access comes back before the checks, since files cannot be removed from a folder that
    // lacks it.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("ONDRIX.INI"), std::string::npos) << result.error;
    EXPECT_EQ(Slurp(path), "[OPTIONS]\nTempo=99\n");
}

// The temporary file is named after the target; at the longest file name the
// folder allows it cannot be created, whoever runs the test.
TEST(ConfigFileIo, FailedTemporaryFileIsReportedAndTheOldFileStays) {
    test::TempDir dir;
    // Common file systems allow 255 bytes in a name, so 250 fits while a longer suffix for the
    // temporary file does not.
    const auto path = dir / std::string(250, 'C');
    Put(path, "[OPTIONS]\nTempo=99\n");
    const auto result = SaveConfigFile(path, ConfigValues{}, kDevices);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Slurp(path), "[OPTIONS]\nTempo=99\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{std::string(250, 'C')});
}

TEST(ConfigFileIo, UnreadableFileIsNeitherDefaultedNorOverwritten) {
    test::TempDir dir;
    const auto folderInTheWay = dir / "ONDRIX.INI";
    fs::create_directory(folderInTheWay);
    // Failed, not Missing: taken as missing, the path would be treated like a first start and
    // written with defaults.
    EXPECT_EQ(LoadConfigFile(folderInTheWay).status, ReadStatus::Failed);
    EXPECT_FALSE(SaveConfigFile(folderInTheWay, ConfigValues{}, kDevices));
    EXPECT_TRUE(fs::is_directory(folderInTheWay));

    const auto huge = dir / "HUGE.INI";
    // One byte over the limit. The refused load also blocks the save, as writing would lose the
    // content that was not read.
    const std::string big(kMaxTextFileBytes + 1, ';');
    Put(huge, big);
    const auto loaded = LoadConfigFile(huge);
    EXPECT_EQ(loaded.status, ReadStatus::Failed);
    EXPECT_FALSE(loaded.error.empty());
    EXPECT_FALSE(SaveConfigFile(huge, ConfigValues{}, kDevices));
    EXPECT_EQ(fs::file_size(huge), big.size());
}

TEST(ConfigFileIo, LinkedFileIsUpdatedThroughTheLinkWithItsPermissions) {
    test::TempDir dir;
    const auto real = dir / "dotfiles.ini";
    const auto link = dir / "ONDRIX.INI";
    Put(real, "[Keep]\nA=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);

    ASSERT_TRUE(SaveConfigFile(link, ConfigValues{}, kDevices));
    // Renaming a new file onto the link itself would replace the link, so the save has to work on
    // the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(Slurp(real).rfind("[Keep]\nA=1\n", 0), 0u);
    // A newly created file would get default permissions; the old ones must be carried over.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
} // namespace ondrix
