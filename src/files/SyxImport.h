// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SYX import: a file of System Exclusive messages one after another (bulk
// dumps and parameter changes, as the SYX export and other librarians write
// them). Its XG messages go through the XG decoder into the working image;
// other System Exclusive is skipped and counted.

#include "files/FileMessages.h"
#include "midi/XgReceive.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondrix {

class SetupEditor;

inline constexpr std::string_view kNoXgInSyx = "No XG data in this SYX file; nothing was changed";
inline constexpr std::string_view kNoGoodXgInSyx =
    "Every XG message in this SYX file failed its checks; nothing was changed";

// ".SYX" in any case: SYX files come from other programs too.
bool IsSyxPath(std::string_view path);

struct SyxImportResult {
    XgReceiveCounts counts;
    int otherSysEx = 0; // complete System Exclusive that is not XG
    int strayBytes = 0; // bytes outside any F0..F7 message, or in an unfinished one
    // The file held at least one XG message for the device and the image took it.
    bool taken = false;
};

// Decodes every message of `file` into a copy of the working image (any
// device number, strict checks). When the file holds an XG message that copy
// becomes the working image; otherwise nothing changes. The panel is not
// touched.
SyxImportResult ImportSyxBytes(SetupEditor& core, std::span<const uint8_t> file);

// Reads `path` and imports it; on success the panel follows the new image
// (parts, effect types, EQ, controller selectors, mixer, repaint; the whole
// image sent when `sendAll`) and the unsaved-edits flag is set. "Unable to
// open file" when it cannot be read, kNoXgInSyx when it holds no XG message,
// kNoGoodXgInSyx when none passed the checks ("File Error", warning icon);
// then nothing changes.
bool ReadSyxFile(SetupEditor& core, const std::string& path, bool sendAll, FileMessages& messages,
                 SyxImportResult* result = nullptr);

// "SYX import: 394 XG messages taken, 0 failed, 1 other System Exclusive skipped"
std::string SyxImportSummary(const SyxImportResult& r);

} // namespace ondrix
