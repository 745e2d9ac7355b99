// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TextFile.h"

#include "files/FileIo.h"

#include <cerrno>
#include <cstring>
#include <span>

namespace ondrix {
namespace fs = std::filesystem;

namespace {

// Reads and replaces whole small text files, reporting failures as results with a message instead
// of throwing filesystem errors. Each message is built from what failed, the path and, when an
// error number is known, the system's text for it. Reading goes from the cheap checks on type and
// size to loading the bytes. Writing settles the real target first, then its parent folder, and
// only then replaces the contents.
std::string Describe(std::string_view what, const fs::path& path, int err) {
    std::string s = std::string(what) + " " + path.string();
    if (err != 0) s += ": " + std::string(std::strerror(err));
    return s;
}

TextReadResult ReadFailure(std::string message) {
    return TextReadResult{ReadStatus::Failed, {}, std::move(message)};
}

// The file that actually gets replaced: the end of a chain of links, so the
// links themselves survive the rename.
fs::path ReplacementTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    const auto resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

} // namespace

TextReadResult ReadTextFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    // Tested before ec, because a missing file may set ec too and would then be reported as
    // Failed. The empty result has status Missing.
    if (st.type() == fs::file_type::not_found) return {};
    if (ec) return ReadFailure(Describe("Cannot read", path, ec.value()));
    if (!fs::is_regular_file(st)) return ReadFailure(Describe("Not a file:", path, 0));
    const auto size = fs::file_size(path, ec);
    if (ec) return ReadFailure(Describe("Cannot read", path, ec.value()));
    if (size > maxBytes) return ReadFailure(Describe("File too large:", path, 0));
    // Cleared so that a failure that sets no errno does not show an older, unrelated reason;
    // Describe leaves the reason out for 0.
    errno = 0;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return ReadFailure(Describe("Cannot read", path, errno));
    // The file may have grown after file_size looked at it, so the limit is applied again to what
    // was really read.
    if (bytes->size() > maxBytes) return ReadFailure(Describe("File too large:", path, 0));
    return TextReadResult{ReadStatus::Read, std::string(bytes->begin(), bytes->end()), {}};
}

WriteResult WriteTextFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path target = ReplacementTarget(path);
    // A bare file name has no parent, and there is then no folder to create.
    if (target.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        // Only ec tells of failure: create_directories also returns false when the folder already
        // exists.
        if (ec)
            return WriteResult{false,
                               Describe("Cannot create folder", target.parent_path(), ec.value())};
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    errno = 0;
    if (!WriteFileAtomic(target, bytes))
        return WriteResult{false, Describe("Cannot write", target, errno)};
    return {};
}

} // namespace ondrix
