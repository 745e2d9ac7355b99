// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SYX export: the bulk dumps that rebuild a whole setup, one part or one
// drum part, as a plain run of complete System Exclusive messages (the form
// Cakewalk's librarian reads).

#include "files/FileDialogs.h"
#include "files/FileMessages.h"
#include "midi/ExportSink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

class SetupEditor;

// Export kinds: what a save wrote, or what the SYX export covers.
inline constexpr int EXPORT_SETUP = 0; // whole setup
inline constexpr int EXPORT_PART = 1;  // the current part
inline constexpr int EXPORT_DRUM = 2;  // the current part and the drum setup it uses

// Emits the dumps of `kind` from the working image into `sink`, through the
// core's bulk-dump encoder in file mode (no pauses):
// 0: system, effects, multi EQ, the 32 parts, the two A/D parts, the four
//    drum setups (394 messages, 12990 bytes, whatever the image or model);
// 1: the current part's two ranges;
// 2: those, then the 79 key dumps of the drum setup the current part's part
//    mode selects (none when it selects no drum setup).
// Any other kind emits nothing.
void ExportBulkDumps(SetupEditor& core, int kind, SyxSink& sink);

// The bytes of a SYX file of `kind`.
std::vector<uint8_t> BuildSyxFile(SetupEditor& core, int kind);

// The SYX step of a save: initial name the saved path with ".SYX".
FileDialogSpec SaveSyxFileDialog(std::string_view savedPath);

// Writes the SYX file of `kind` through a temporary file renamed over the
// target. A failed write shows "Unable to open SYX file for saving" ("File
// Error", warning icon), leaves any previous file as it was and returns false.
bool WriteSyxFile(SetupEditor& core, const std::string& path, int kind, FileMessages& messages);

} // namespace ondrix
