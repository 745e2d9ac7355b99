#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace ondrix {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// Writes `data` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so that a failure at any point leaves the previous
// file untouched and no partial file behind. False when any step fails.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data);

} // namespace ondrix
