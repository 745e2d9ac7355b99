// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileCommands.h"

#include "files/FileIo.h"
#include "files/MidiExport.h"
#include "files/SetupEditor.h"
#include "files/SmfOutput.h"

namespace ondrix {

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
    if (result.unusableDivision)
        messages.ShowFileMessage(kUnusableDivision, kFileErrorCaption, MessageIcon::Warning);
    return result;
}

void MergeMidiCommand(SetupEditor& core, MidiFileContext files, FileDialogs& dialogs,
                      FileMessages& messages) {
    const auto chosen = dialogs.ChooseFile(MergeMidiFileDialog());
    if (chosen) MergeMidiFileAt(core, files, *chosen, messages);
}

} // namespace ondrix
