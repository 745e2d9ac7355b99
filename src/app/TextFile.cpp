#include "app/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ondrix {
namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, std::string_view what, int err) {
    std::string s = std::string(what) + " " + path.string();
    if (err != 0) s += ": " + std::string(std::strerror(err));
    return s;
}

WriteResult Failure(std::string message) {
    return WriteResult{false, std::move(message)};
}

// The file that actually gets replaced: the end of a chain of links, so the
// links themselves survive the rename.
fs::path ReplacementTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const auto resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

mode_t ModeFor(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return 0644;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return; // best effort: the rename itself has happened
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TextReadResult ReadTextFile(const fs::path& path, std::uintmax_t maxBytes) {
    TextReadResult result;
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return result;
    result.status = ReadStatus::Failed;
    if (ec) {
        result.error = Describe(path, "Cannot read", ec.value());
        return result;
    }
    if (!fs::is_regular_file(st)) {
        result.error = Describe(path, "Not a file:", 0);
        return result;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        result.error =
            ec ? Describe(path, "Cannot read", ec.value()) : Describe(path, "File too large:", 0);
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    if (in) buffer << in.rdbuf();
    if (!in || in.bad()) {
        result.error = Describe(path, "Cannot read", errno);
        return result;
    }
    result.text = buffer.str();
    result.status = ReadStatus::Read;
    return result;
}

WriteResult WriteTextFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path target = ReplacementTarget(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failure(Describe(folder, "Cannot create folder", ec.value()));

    std::string pattern = (folder / target.filename()).string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Failure(Describe(target, "Cannot create a temporary file for", errno));
    const fs::path temp(name.data());

    const bool written =
        WriteAll(fd, text) && ::fchmod(fd, ModeFor(target)) == 0 && ::fsync(fd) == 0;
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temp.c_str());
        return Failure(Describe(target, "Cannot write", written ? errno : writeErr));
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(Describe(target, "Cannot replace", err));
    }
    SyncFolder(folder);
    return {};
}

} // namespace ondrix
