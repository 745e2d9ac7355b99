// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ondrix {
namespace {

// Closes a POSIX descriptor on every path out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int get() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A read-only descriptor of a regular file, or -1: O_NONBLOCK so that
// opening a FIFO does not wait for a writer; it is refused by its type.
int OpenRegular(const std::filesystem::path& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `wanted` bytes at the end of `bytes`; false on a read error.
bool ReadUpTo(int fd, std::vector<uint8_t>& bytes, std::size_t wanted) {
    const std::size_t start = bytes.size();
    bytes.resize(start + wanted);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(fd, bytes.data() + start + done, wanted - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(start + done);
    return true;
}

constexpr int kMaxLinkHops = 40;                 // as the kernel's own bound
constexpr std::size_t kWriteChunk = 1024 * 1024; // signals are looked at between chunks
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kKeptModeBits = 07777 & ~(S_ISUID | S_ISGID);
constexpr std::string_view kTempTag = ".ondrix-";

// The file a path finally names, its links followed; nothing when a link
// cannot be read or the chain is too long. A missing final name is returned
// as it is (a new file, or a dangling link's target).
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::nullopt;
}

// The signals that end a program, held back while a write runs so that the
// temporary file can be removed before they take effect.
class HeldSignals {
  public:
    HeldSignals() {
        sigemptyset(&held_);
        for (const int s : kSignals) sigaddset(&held_, s);
        pthread_sigmask(SIG_BLOCK, &held_, &before_);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

    // One of them arrived (and was not already held back by the caller).
    bool Arrived() const {
        sigset_t pending;
        if (sigpending(&pending) != 0) return false;
        for (const int s : kSignals)
            if (sigismember(&pending, s) == 1 && sigismember(&before_, s) != 1) return true;
        return false;
    }

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    sigset_t held_{};
    sigset_t before_{};
};

std::string TempPrefix(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += kTempTag;
    return prefix;
}

// Removes the temporaries of earlier writes to `target` whose process has
// gone (killed before it could remove them).
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::filesystem::path& target) {
    const std::string prefix = TempPrefix(target);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || end == nullptr || *end != '-') continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

bool WriteChunks(int fd, std::span<const uint8_t> data, const HeldSignals& signals) {
    for (std::size_t done = 0; done < data.size(); done += kWriteChunk) {
        if (signals.Arrived()) return false;
        if (!WriteAll(fd, data.subspan(done, std::min(kWriteChunk, data.size() - done))))
            return false;
    }
    return !signals.Arrived();
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

BoundedFile ReadBoundedFile(const std::filesystem::path& path, std::size_t limit) {
    BoundedFile file;
    struct stat st {};
    Fd fd(OpenRegular(path, st));
    if (fd.get() < 0) return file;
    if (static_cast<uint64_t>(st.st_size) > limit) {
        file.status = FileReadStatus::TooLarge;
        return file;
    }
    // One byte past the limit tells a file that grew since.
    if (!ReadUpTo(fd.get(), file.bytes,
                  std::min<std::size_t>(limit, static_cast<std::size_t>(st.st_size)) + 1))
        return file;
    if (file.bytes.size() > limit) {
        file.bytes.clear();
        file.status = FileReadStatus::TooLarge;
        return file;
    }
    file.status = FileReadStatus::Ok;
    return file;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    BoundedFile file = ReadBoundedFile(path, kLargestInputFile);
    if (file.status != FileReadStatus::Ok) return std::nullopt;
    return std::move(file.bytes);
}

std::optional<FilePrefix> ReadFilePrefix(const std::filesystem::path& path, std::size_t limit) {
    struct stat st {};
    Fd fd(OpenRegular(path, st));
    if (fd.get() < 0) return std::nullopt;
    FilePrefix prefix;
    // One byte past the limit tells whether the file is longer.
    if (!ReadUpTo(fd.get(), prefix.bytes, limit + 1)) return std::nullopt;
    prefix.more = prefix.bytes.size() > limit;
    if (prefix.more) prefix.bytes.resize(limit);
    return prefix;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data) {
    const auto target = FollowLinks(path);
    if (!target) return false;
    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    const mode_t mode =
        replacing ? (old.st_mode & kKeptModeBits) : (kNewFileMode & ~CurrentUmask());

    const std::filesystem::path dir = target->has_parent_path() ? target->parent_path() : ".";
    RemoveStaleTemporaries(dir, *target);
    std::string name = TempPrefix(*target);
    name += std::to_string(::getpid());
    name += "-XXXXXX";
    std::string tmpl = (dir / name).string();

    const HeldSignals signals;
    Fd fd(::mkstemp(tmpl.data()));
    if (fd.get() < 0) return false;
    const bool written = ::fchmod(fd.get(), mode) == 0 && WriteChunks(fd.get(), data, signals) &&
                         ::fsync(fd.get()) == 0;
    const bool closed = fd.Close();
    if (!written || !closed || signals.Arrived() || ::rename(tmpl.c_str(), target->c_str()) != 0) {
        ::unlink(tmpl.c_str());
        return false;
    }
    return true;
}

} // namespace ondrix
