// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text files such as the configuration: reads that tell a missing file
// from an unreadable one, and all-or-nothing writes that say why they failed.

#include <cstdint>
#include <filesystem>
#include <string>

namespace ondrix {

enum class ReadStatus {
    Read,    // the text is the file's contents
    Missing, // no file there: the text is empty
    Failed,  // the file exists but could not be read, or is too large
};

struct TextReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string error; // why, when Failed
};

struct WriteResult {
    bool ok = true;
    std::string error; // why, when not ok

    explicit operator bool() const { return ok; }
};

// Larger files are refused rather than read into memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 1 << 20;

TextReadResult ReadTextFile(const std::filesystem::path& path,
                            std::uintmax_t maxBytes = kMaxTextFileBytes);

// Replaces the file in one step (WriteFileAtomic), so a failure leaves the
// old file as it was. Missing parent folders are created. A symbolic link is
// followed and its target replaced, so the link stays.
WriteResult WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text);

} // namespace ondrix
