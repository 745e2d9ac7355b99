#include "files/FileIo.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(FileIo, WriteThenReadGivesTheSameBytesAndReplacesTheOldFile) {
    test::TempDir dir;
    const auto path = dir / "SONG.XGS";
    const std::vector<uint8_t> first{1, 2, 3}, second{9, 8, 7, 6, 0, 255};
    ASSERT_TRUE(WriteFileAtomic(path, first));
    ASSERT_TRUE(WriteFileAtomic(path, second));
    EXPECT_EQ(ReadWholeFile(path), second);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"SONG.XGS"}); // no temporary left
}

TEST(FileIo, FailedRenameLeavesTargetAndNoTemporary) {
    // A folder in the target's place makes the final rename fail after a
    // complete write: the temporary must go and the folder stay as it was.
    test::TempDir dir;
    const auto target = dir / "TAKEN.XGS";
    std::filesystem::create_directory(target);
    ASSERT_TRUE(WriteFileAtomic(target / "inner", std::vector<uint8_t>{1}));
    EXPECT_FALSE(WriteFileAtomic(target, std::vector<uint8_t>{7, 7}));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"TAKEN.XGS"});
    EXPECT_EQ(Entries(target), std::vector<std::string>{"inner"});
}

TEST(FileIo, MissingFolderOrFileFails) {
    test::TempDir dir;
    EXPECT_FALSE(WriteFileAtomic(dir / "no/such/folder.XGS", std::vector<uint8_t>{1}));
    EXPECT_FALSE(ReadWholeFile(dir / "absent.XGS").has_value());
    EXPECT_FALSE(ReadWholeFile(dir.path()).has_value()); // a folder is not a file
}

} // namespace
} // namespace ondrix
