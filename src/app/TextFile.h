#pragma once
// Whole-file text reads and all-or-nothing text writes for small files such
// as the configuration.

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

// Writes a temporary file beside the target and renames it over the target,
// so that a failure at any point leaves the old file as it was. Missing
// parent folders are created. A symbolic link is followed and its target
// replaced, so the link stays. An existing file's permissions are kept.
WriteResult WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text);

} // namespace ondrix
