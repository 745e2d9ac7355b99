// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's own setup files: a whole setup (the working image), one part
// (the current part's block) or one drum part (that block and the drum setup
// the part uses), raw image bytes without header or checksum. The kind is
// told by the extension and confirmed by the length. Saving is also where the
// optional MIDI file and SYX exports run.

#include "files/FileDialogs.h"
#include "files/FileIo.h"
#include "files/FileMessages.h"
#include "files/PathNames.h"
#include "files/SyxExport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ondrix {

class SetupEditor;

// File kinds; the numbers are the export kinds of what a save wrote.
enum class EditorFileKind { Setup = EXPORT_SETUP, Part = EXPORT_PART, DrumPart = EXPORT_DRUM };

inline constexpr std::size_t kSetupFileSize = 8672;
inline constexpr std::size_t kOldSetupFileSize = 8656; // older whole setups, read only
inline constexpr std::size_t kPartFileSize = 104;
inline constexpr std::size_t kDrumFileSize = 1368; // part block, then its drum setup

// ---- Names ------------------------------------------------------------------
// Extensions follow PathExtension (first "." of the whole path, compared byte
// for byte with the upper-case names), so "name.xgp" is a whole setup.
// ".XGP" part, ".XGD" drum part, anything else (".PRT" included) whole setup.
EditorFileKind SaveKindForPath(std::string_view path);
// ".PRT" or ".XGP" part, ".XGD" drum part, anything else whole setup.
EditorFileKind LoadKindForPath(std::string_view path);
// The length a file of `kind` must have; a whole setup may be 8672 bytes, or
// 8656 for an older file.
std::size_t ExpectedFileLength(EditorFileKind kind, std::size_t actualLength);

// ---- Dialogs ----------------------------------------------------------------
// Save Editor File: initial name the frame path with the extension ".XGS".
FileDialogSpec SaveEditorFileDialog(std::string_view framePath);
// Load Editor File: initial name the frame path unchanged.
FileDialogSpec LoadEditorFileDialog(std::string_view framePath);
// The MIDI file export of a save: initial name the saved path with ".MID".
FileDialogSpec SaveMidiFileDialog(std::string_view savedPath);

// ---- One file, path given -----------------------------------------------------
// Writes the kind `path` names from the working image through a temporary file
// renamed over the target, so a failure never costs the previous file. On
// success the frame path becomes `path`, the unsaved-edits flag is cleared and
// the kind written is returned. A drum part while the current part uses no
// drum setup shows "Non editable drum....Please save as .XGP" ("Save
// Aborted", error icon); a failed write "Unable to open file for saving"
// ("File Error", warning icon); either way nothing changes and nothing is
// returned.
std::optional<EditorFileKind> WriteEditorFile(SetupEditor& core, const std::string& path,
                                              FileMessages& messages);

// Reads a file of the kind its path names (or of `kind`) into the working
// image: a whole setup from offset 0 (an 8656-byte file leaves bytes
// 8656..8671 as they were); a part into the current part's block; a drum part
// into that block and then into the drum setup the new block selects (the
// drum bytes are ignored when it selects none). The part list is refreshed
// without loading kit defaults, so the file's drum data stays, and the effect
// types are read from the new image; the frame path becomes `path`. Nothing is
// sent. "Unable to open file" or "Not an Ondrix File or incorrect file
// extension" ("File Error", warning icon) when the file cannot be read or has
// the wrong length; then nothing changes and false is returned.
bool ReadEditorFile(SetupEditor& core, const std::string& path, FileMessages& messages);
bool ReadEditorFile(SetupEditor& core, const std::string& path, EditorFileKind kind,
                    FileMessages& messages);
// The same for a file already read (its first kSetupFileSize bytes, and
// whether it has more), or nothing when it could not be read.
bool TakeEditorFile(SetupEditor& core, const std::optional<FilePrefix>& file,
                    const std::string& path, EditorFileKind kind, FileMessages& messages);

// ---- The commands -------------------------------------------------------------
// The optional MIDI file export of the save command: offers its own dialog
// with `initialName` (the saved path with ".MID") and writes the file.
// Cancelled skips it; Failed (its own message shown) ends the save command.
enum class ExportOutcome { Written, Cancelled, Failed };
class MidiExportStep {
  public:
    virtual ~MidiExportStep() = default;
    virtual ExportOutcome RunMidiExport(SetupEditor& core, const std::string& initialName) = 0;
};

struct SaveCommandOptions {
    // The SYX export's kind when the first dialog is cancelled: EXPORT_PART
    // from the menu command, EXPORT_SETUP from the close prompt.
    int fallbackKind = EXPORT_PART;
    bool saveMidiFiles = false;           // the "&Save Midi Files" toggle
    bool saveSyx = false;                 // the "Save S&YX" toggle
    MidiExportStep* midiExport = nullptr; // none: the MIDI step is skipped
};

// Save Editor File: the save dialog, the file, then the MIDI file export and
// the SYX export when their toggles are on. A cancelled first dialog still
// runs the exports (the SYX one with the fallback kind); a refused drum part
// or a failed write ends the command before them.
void SaveEditorFile(SetupEditor& core, FileDialogs& dialogs, FileMessages& messages,
                    const SaveCommandOptions& options);
// The same with the file already chosen (nothing: the dialog was cancelled),
// for Save to the file being edited.
void SaveEditorFileTo(SetupEditor& core, const std::optional<std::string>& chosen,
                      FileDialogs& dialogs, FileMessages& messages,
                      const SaveCommandOptions& options);
// Whether `path` names an editor file that Save may write again without
// asking: a .XGS, .XGP, .XGD or .PRT name (any case) of an existing file.
bool IsSavedEditorFile(const std::string& path);

// Load Editor File: the open dialog, ReadEditorFile, then
// the editor adopting the file's image with the whole image sent.
void LoadEditorFile(SetupEditor& core, FileDialogs& dialogs, FileMessages& messages);

} // namespace ondrix
