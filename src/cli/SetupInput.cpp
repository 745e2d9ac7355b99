// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands share: the messages of the file operations on stderr,
// and reading a whole-setup file into a core.

#include "Commands.h"
#include "Messages.h"
#include "app/EditorCore.h"
#include "files/EditorFiles.h"

#include <ostream>

namespace ondrix::cli {

void CliFileMessages::ShowFileMessage(std::string_view text, std::string_view caption,
                                      MessageIcon /*icon*/) {
    err_ << text;
    // File errors name the file, as the dialogs of the program would show
    // it, and say why the system refused it.
    if (caption == kFileErrorCaption && !path_.empty()) {
        err_ << ": " << path_;
        if (path_ != kStandardStream) {
            const std::string reason = SystemReason(path_, IsSavingError(text));
            if (!reason.empty()) err_ << ": " << reason;
        }
    }
    err_ << '\n';
}

bool ReadSetupInput(EditorCore& core, const std::string& path, std::ostream& err) {
    CliFileMessages messages(err, path);
    if (path != kStandardStream) return ReadEditorFile(core, path, EditorFileKind::Setup, messages);
    BoundedFile input = ReadStandardInput(kSetupFileSize);
    FilePrefix prefix;
    prefix.more = input.status == FileReadStatus::TooLarge;
    prefix.bytes = std::move(input.bytes);
    const std::optional<FilePrefix> file =
        input.status == FileReadStatus::CannotOpen ? std::nullopt : std::optional(prefix);
    return TakeEditorFile(core, file, path, EditorFileKind::Setup, messages);
}

} // namespace ondrix::cli
