// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileIo.h"

#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Saving through a link replaces the file the link names, beside it, and the
// link stays a link; a dangling link gets its file.
TEST(FileIo, LinksAreFollowedAndStayLinks) {
    test::TempDir dir;
    fs::create_directory(dir / "setups");
    fs::create_directory(dir / "work");
    const auto real = dir / "setups" / "REAL.XGS";
    ASSERT_TRUE(WriteFileAtomic(real, std::vector<uint8_t>{1}));
    fs::create_symlink("../setups/REAL.XGS", dir / "work" / "LINK.XGS"); // relative
    fs::create_symlink(dir / "work" / "LINK.XGS", dir / "work" / "CHAIN.XGS");
    fs::create_symlink("NEW.XGS", dir / "setups" / "DANGLING.XGS");
    struct Case {
        fs::path saved;
        fs::path written;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {dir / "work" / "LINK.XGS", real, {2, 2}},
        {dir / "work" / "CHAIN.XGS", real, {3, 3, 3}},
        {dir / "setups" / "DANGLING.XGS", dir / "setups" / "NEW.XGS", {4}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(c.saved, c.data)) << c.saved;
        EXPECT_TRUE(fs::is_symlink(c.saved)) << c.saved;
        EXPECT_EQ(ReadWholeFile(c.written), c.data) << c.saved;
        EXPECT_EQ(ReadWholeFile(c.saved), c.data) << c.saved;
    }
    std::vector<std::string> setups = Entries(dir / "setups");
    std::sort(setups.begin(), setups.end());
    EXPECT_EQ(setups, (std::vector<std::string>{"DANGLING.XGS", "NEW.XGS", "REAL.XGS"}));
    EXPECT_EQ(Entries(dir / "work").size(), 2u);
    // A loop of links names no file.
    fs::create_symlink("LOOP2", dir / "LOOP1");
    fs::create_symlink("LOOP1", dir / "LOOP2");
    EXPECT_FALSE(WriteFileAtomic(dir / "LOOP1", std::vector<uint8_t>{1}));
}

TEST(FileIo, TargetsThatAreNotRegularFilesAreRefusedUntouched) {
    test::TempDir dir;
    const auto fifo = dir / "PIPE.XGS";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "FOLDER.XGS");
    fs::create_symlink("PIPE.XGS", dir / "TOPIPE.XGS");
    for (const char* name : {"PIPE.XGS", "FOLDER.XGS", "TOPIPE.XGS"})
        EXPECT_FALSE(WriteFileAtomic(dir / name, std::vector<uint8_t>{1})) << name;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir / "FOLDER.XGS"));
    EXPECT_TRUE(fs::is_symlink(dir / "TOPIPE.XGS"));
    EXPECT_EQ(Entries(dir.path()).size(), 3u); // no temporary left
}

TEST(FileIo, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirModeWithoutSetIdBits) {
    test::TempDir dir;
    struct Case {
        mode_t umask;
        std::optional<mode_t> before; // none: a new file
        mode_t after;
    };
    const Case cases[] = {
        {022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {002, std::nullopt, 0664},
        {022, 0640, 0640},         {077, 0666, 0666},         {022, 04755, 0755},
        {022, 02770, 0770},        {022, 01777, 01777},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto path = dir / ("F" + std::to_string(n++));
        if (c.before) {
            ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>{0}));
            ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
        }
        const mode_t previous = ::umask(c.umask);
        const bool written = WriteFileAtomic(path, std::vector<uint8_t>{1});
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(ModeOf(path), c.after) << std::oct << c.umask << " " << c.before.value_or(0);
    }
}

// Temporaries of killed writes are named after the target and the writing
// process; the next save to that target removes those whose process is gone.
TEST(FileIo, TheNextSaveRemovesTemporariesOfKilledWrites) {
    test::TempDir dir;
    // A process that has surely ended: a child reaped at once.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = ".SONG.XGS.ondrix-" + std::to_string(gone) + "-a1b2c3";
    const std::string running = ".SONG.XGS.ondrix-" + std::to_string(::getppid()) + "-d4e5f6";
    const std::string other = ".OTHER.XGS.ondrix-" + std::to_string(gone) + "-g7h8i9";
    for (const std::string& name : {stale, running, other})
        ASSERT_TRUE(WriteFileAtomic(dir / name, std::vector<uint8_t>{9}));
    ASSERT_TRUE(WriteFileAtomic(dir / "SONG.XGS", std::vector<uint8_t>{1}));
    std::vector<std::string> names = Entries(dir.path());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expect{running, other, "SONG.XGS"};
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(names, expect);
}

// SIGTERM arriving while a large file is written: the process ends by the
// signal, the temporary is gone and the old file is whole; or, if the write
// was already done, the new file is whole. Either way nothing is left behind.
TEST(FileIo, ASignalDuringTheWriteRemovesTheTemporary) {
    test::TempDir dir;
    const auto target = dir / "BIG.MID";
    const std::vector<uint8_t> old{1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(target, old));
    constexpr std::size_t kBig = 64u * 1024 * 1024;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGTERM, SIG_DFL);
        // The sender holds SIGTERM back itself, so the signal waits for the
        // writing thread, as it would in a program with one thread.
        std::thread sender([&dir] {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &term, nullptr);
            for (int i = 0; i < 20000; ++i) {
                for (const auto& e : fs::directory_iterator(dir.path()))
                    if (e.path().filename().string().rfind(".BIG.MID.ondrix-", 0) == 0) {
                        ::kill(::getpid(), SIGTERM);
                        return;
                    }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const bool written = WriteFileAtomic(target, std::vector<uint8_t>(kBig, 0x55));
        sender.join();
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"BIG.MID"});
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(ReadWholeFile(target), old);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(fs::file_size(target), kBig);
    }
}

// Inputs: only regular files, never waited on, never read past the bound.
TEST(FileIo, ReadsTakeOnlyRegularFilesWithinTheirBound) {
    test::TempDir dir;
    const auto fifo = dir / "PIPE.MID";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto ten = dir / "TEN";
    ASSERT_TRUE(WriteFileAtomic(ten, std::vector<uint8_t>(10, 7)));
    struct Case {
        fs::path path;
        std::size_t limit;
        FileReadStatus status;
        std::size_t size;
    };
    const Case cases[] = {
        {ten, 10, FileReadStatus::Ok, 10},
        {ten, 9, FileReadStatus::TooLarge, 0},
        {fifo, 100, FileReadStatus::CannotOpen, 0},
        {"/dev/zero", 100, FileReadStatus::CannotOpen, 0},
        {dir.path(), 100, FileReadStatus::CannotOpen, 0},
        {dir / "ABSENT", 100, FileReadStatus::CannotOpen, 0},
    };
    for (const Case& c : cases) {
        const BoundedFile f = ReadBoundedFile(c.path, c.limit);
        EXPECT_EQ(f.status, c.status) << c.path;
        EXPECT_EQ(f.bytes.size(), c.size) << c.path;
    }
    EXPECT_FALSE(ReadWholeFile(fifo).has_value());
    EXPECT_FALSE(ReadFilePrefix(fifo, 10).has_value());
    EXPECT_FALSE(ReadFilePrefix("/dev/zero", 10).has_value());
    const auto prefix = ReadFilePrefix(ten, 4);
    ASSERT_TRUE(prefix.has_value());
    EXPECT_TRUE(prefix->more);
    EXPECT_EQ(prefix->bytes.size(), 4u);
}

} // namespace
} // namespace ondrix
