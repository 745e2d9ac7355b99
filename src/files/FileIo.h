#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace ondrix {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// At most `limit` bytes from the start of a file, and whether it holds more:
// enough to check a file against an expected length without reading a file
// of any size whole. Nothing when it cannot be opened or read.
struct FilePrefix {
    std::vector<uint8_t> bytes;
    bool more = false;
};
std::optional<FilePrefix> ReadFilePrefix(const std::filesystem::path& path, std::size_t limit);

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so that a failure at any point leaves the previous
// file untouched and no partial file behind. False when any step fails.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data);

} // namespace ondrix
