// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands share: the messages of the file operations on stderr,
// and reading a whole-setup file into a core.

#include "Commands.h"
#include "app/EditorCore.h"
#include "files/EditorFiles.h"

#include <ostream>

namespace ondrix::cli {

void CliFileMessages::ShowFileMessage(std::string_view text, std::string_view caption,
                                      MessageIcon /*icon*/) {
    err_ << text;
    // File errors name the file, as the dialogs of the program would show it.
    if (caption == kFileErrorCaption && !path_.empty()) err_ << ": " << path_;
    err_ << '\n';
}

bool ReadSetupInput(EditorCore& core, const std::string& path, std::ostream& err) {
    CliFileMessages messages(err, path);
    return ReadEditorFile(core, path, EditorFileKind::Setup, messages);
}

} // namespace ondrix::cli
