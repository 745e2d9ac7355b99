// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads of regular files with a bound on their size, and
// crash-safe whole-file writes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace ondrix {

// The largest file any reader takes whole (a MIDI file, a configuration):
// far above any real song, low enough that a wrong file cannot exhaust memory.
inline constexpr std::size_t kLargestInputFile = std::size_t{256} * 1024 * 1024;

enum class FileReadStatus {
    Ok,
    CannotOpen, // missing, unreadable, or not a regular file (FIFO, device, folder)
    TooLarge    // longer than the limit; nothing of it is kept
};

struct BoundedFile {
    FileReadStatus status = FileReadStatus::CannotOpen;
    std::vector<uint8_t> bytes;
};

// The whole of a regular file of at most `limit` bytes. Anything else is
// refused before reading: a FIFO or device is never read, and never waited on.
BoundedFile ReadBoundedFile(const std::filesystem::path& path, std::size_t limit);

// The whole file, or nothing when it cannot be opened or read, is not a
// regular file or is longer than kLargestInputFile.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// At most `limit` bytes from the start of a regular file, and whether it
// holds more: enough to check a file against an expected length without
// reading a file of any size whole (at most one byte past `limit` is read).
// Nothing when it cannot be opened or read or is not a regular file.
struct FilePrefix {
    std::vector<uint8_t> bytes;
    bool more = false;
};
std::optional<FilePrefix> ReadFilePrefix(const std::filesystem::path& path, std::size_t limit);

// Writes `data` to a temporary file beside the file `path` names, flushes it
// to disk and renames it over that file, so that a failure at any point
// leaves the previous file untouched and no partial file behind:
// - a symbolic link is followed (through any chain of links): the file it
//   names is replaced and the link stays;
// - a target that exists and is not a regular file (FIFO, device, folder) is
//   refused, untouched;
// - a new file gets 0666 less the umask; a replaced one keeps its mode,
//   without the set-user-ID and set-group-ID bits;
// - SIGINT, SIGTERM and SIGHUP arriving during the write end it: the
//   temporary is removed, then the signal takes its course;
// - the temporary is named ".NAME.ondrix-PID-XXXXXX"; those of writes to the
//   same target whose process no longer runs (killed) are removed first.
// False when any step fails.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data);

} // namespace ondrix
