// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI-file commands as the program runs them: the export step of Save
// Editor File ("&Save Midi Files" on) and Merge Midi with its open dialog.
// The command handlers stop playback before either runs.

#include "files/EditorFiles.h"
#include "files/FileDialogs.h"
#include "files/FileIo.h"
#include "files/FileMessages.h"
#include "files/MidiFileContext.h"
#include "files/MidiMerge.h"

#include <optional>
#include <string>
#include <string_view>

namespace ondrix {

inline constexpr std::string_view kUnableToOpenMidiForSaving =
    "Unable to open Midi file for saving";
inline constexpr std::string_view kMidiBulkFilter = "Midi Bulk (*.MID)|*.MID|";

// The open dialog of Merge Midi: the platform's title, no initial name.
FileDialogSpec MergeMidiFileDialog();

// Exports the working setup to `path`: the file is built in memory and
// written through a temporary file renamed over the target, so a failure
// never costs an earlier file. "Unable to open Midi file for saving" ("File
// Error", warning icon) when it cannot be written; the export's own errors go
// to the song list's sink. True when the file was written.
bool WriteMidiExportFile(SetupEditor& core, MidiFileContext files, const std::string& path,
                         FileMessages& messages);

// The MIDI file step of the save command: the "Save Midi File" dialog, then
// WriteMidiExportFile. A write failure ends the save command.
class MidiFileExportStep final : public MidiExportStep {
  public:
    MidiFileExportStep(MidiFileContext files, FileDialogs& dialogs, FileMessages& messages)
        : files_(files), dialogs_(dialogs), messages_(messages) {}
    ExportOutcome RunMidiExport(SetupEditor& core, const std::string& initialName) override;

  private:
    MidiFileContext files_;
    FileDialogs& dialogs_;
    FileMessages& messages_;
};

// Merge Midi from a path: "Unable to open file" ("File Error", warning icon)
// and nothing changed when it cannot be read or is not a regular file, "File
// too large" when it is longer than kLargestInputFile, else MergeMidiFile.
std::optional<MergeResult> MergeMidiFileAt(SetupEditor& core, MidiFileContext files,
                                           const std::string& path, FileMessages& messages);
// The same for a file already read, shown as `path`.
std::optional<MergeResult> MergeMidiFileRead(SetupEditor& core, MidiFileContext files,
                                             const BoundedFile& file, const std::string& path,
                                             FileMessages& messages);

// What a file given by name (on the command line, from the recent files or
// the Load dialog) is opened as: a MIDI file (.MID, .MIDI, .SMF, .KAR in any
// case) as Merge Midi, a SYX file as Load takes it, anything else as a setup
// file of the kind its extension names.
enum class OpenedAs { Setup, Syx, Midi };
OpenedAs OpenKindForPath(std::string_view path);

// Opens the file as OpenKindForPath says, with that command's messages, and
// brings the panel and the tone generator up to date as the command does.
// True when the file was read (a MIDI file: read whole or in part).
bool OpenFileAt(SetupEditor& core, MidiFileContext files, const std::string& path,
                FileMessages& messages);

// Merge Midi: the open dialog, then MergeMidiFileAt. Nothing happens when the
// dialog is cancelled.
void MergeMidiCommand(SetupEditor& core, MidiFileContext files, FileDialogs& dialogs,
                      FileMessages& messages);

} // namespace ondrix
