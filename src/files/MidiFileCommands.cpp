// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileCommands.h"

#include "files/FileIo.h"
#include "files/MidiExport.h"
#include "files/SetupEditor.h"
#include "files/SmfOutput.h"
#include "files/SyxImport.h"

#include <algorithm>
#include <cctype>

namespace ondrix {

// Connects the file dialogs, file reading and writing, and user messages to the MIDI export and
// merge. An export goes from the chosen path through an image in memory to an atomic write; a
// merge reads the file up to a size limit, then hands its bytes to MergeMidiFile. Opening by name
// picks the merge, the SYX reader or the setup reader from the extension alone, not from the
// content.
FileDialogSpec MergeMidiFileDialog() {
    FileDialogSpec spec;
    spec.filter = kMidiBulkFilter;
    spec.defaultExtension = "MID";
    spec.fileMustExist = true;
    return spec;
}

bool WriteMidiExportFile(SetupEditor& core, MidiFileContext files, const std::string& path,
                         FileMessages& messages) {
    MemoryOutput out;
    ExportMidiFile(core, files, out);
    if (!WriteFileAtomic(path, out.Bytes())) {
        messages.ShowFileMessage(kUnableToOpenMidiForSaving, kFileErrorCaption,
                                 MessageIcon::Warning);
        return false;
    }
    return true;
}

ExportOutcome MidiFileExportStep::RunMidiExport(SetupEditor& core, const std::string& initialName) {
    const auto chosen = dialogs_.ChooseFile(SaveMidiFileDialog(initialName));
    // Cancelling ends here, before anything is exported, and is reported apart from a write
    // failure.
    if (!chosen) return ExportOutcome::Cancelled;
    return WriteMidiExportFile(core, files_, *chosen, messages_) ? ExportOutcome::Written
                                                                 : ExportOutcome::Failed;
}

std::optional<MergeResult> MergeMidiFileAt(SetupEditor& core, MidiFileContext files,
                                           const std::string& path, FileMessages& messages) {
    return MergeMidiFileRead(core, files, ReadBoundedFile(path, kLargestInputFile), path, messages);
}

std::optional<MergeResult> MergeMidiFileRead(SetupEditor& core, MidiFileContext files,
                                             const BoundedFile& file, const std::string& path,
                                             FileMessages& messages) {
    if (file.status != FileReadStatus::Ok) {
        messages.ShowFileMessage(file.status == FileReadStatus::TooLarge ? kFileTooLarge
                                                                         : kUnableToOpen,
                                 kFileErrorCaption, MessageIcon::Warning);
        return std::nullopt;
    }
    const MergeResult result = MergeMidiFile(core, files, file.bytes, path);
    // The result is still returned after this warning, so callers judge success by its read and
    // partial flags.
    if (result.unusableDivision)
        messages.ShowFileMessage(kUnusableDivision, kFileErrorCaption, MessageIcon::Warning);
    return result;
}

OpenedAs OpenKindForPath(std::string_view path) {
    // Cut at the last slash or backslash, so that a dot in a folder name is not taken for an
    // extension: "a.b/song" leaves "song", which has none. Without a separator, npos + 1 wraps to
    // 0 and the whole path is the name.
    const std::string_view name = path.substr(std::min(path.size(), path.find_last_of("/\\") + 1));
    const std::size_t dot = name.find_last_of('.');
    std::string ext;
    if (dot != std::string_view::npos)
        for (char c : name.substr(dot + 1))
            ext.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (ext == "MID" || ext == "MIDI" || ext == "SMF" || ext == "KAR") return OpenedAs::Midi;
    if (ext == "SYX") return OpenedAs::Syx;
    return OpenedAs::Setup;
}

bool OpenFileAt(SetupEditor& core, MidiFileContext files, const std::string& path,
                FileMessages& messages) {
    switch (OpenKindForPath(path)) {
    case OpenedAs::Midi: {
        const auto merged = MergeMidiFileAt(core, files, path, messages);
        // nullopt means the merge never ran; a partial read still counts as opened.
        return merged && (merged->read || merged->partial);
    }
    case OpenedAs::Syx:
        return ReadSyxFile(core, path, true, messages);
    case OpenedAs::Setup:
        break;
    }
    if (!ReadEditorFile(core, path, messages)) return false;
    // Reached only by a setup file that was read; the other two kinds return inside the switch.
    core.UpdateAfterFileRead(true);
    return true;
}

void MergeMidiCommand(SetupEditor& core, MidiFileContext files, FileDialogs& dialogs,
                      FileMessages& messages) {
    const auto chosen = dialogs.ChooseFile(MergeMidiFileDialog());
    if (chosen) MergeMidiFileAt(core, files, *chosen, messages);
}

} // namespace ondrix
