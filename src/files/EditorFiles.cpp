// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/EditorFiles.h"

#include "files/FileIo.h"
#include "files/SetupEditor.h"
#include "files/SyxImport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ondrix {
namespace {

// Compared exactly, leading point and upper case included, with what PathExtension returns.
constexpr std::string_view kPartExtension = ".XGP";
constexpr std::string_view kDrumExtension = ".XGD";
constexpr std::string_view kOldPartExtension = ".PRT";

// The current part's block; the selection is always a part, but a stray
// value must not address outside the image.
std::size_t CurrentPartOffset(const SetupEditor& core) {
    return img::Part(std::clamp(core.State().currentPart, 0, kParts - 1));
}

// Builds the bytes of a file from the work image: the whole image, one part block, or the part
// block followed directly by a drum setup. TakeFileBytes relies on the same order when loading.
// drumSetup is used only for DrumPart and must then be a valid index, which WriteEditorFile checks
// for being negative before calling.
std::vector<uint8_t> FileBytes(const SetupEditor& core, EditorFileKind kind, int drumSetup) {
    const ParamImage& image = core.WorkImage();
    const auto part = image.begin() + static_cast<std::ptrdiff_t>(CurrentPartOffset(core));
    std::vector<uint8_t> bytes;
    switch (kind) {
    case EditorFileKind::Setup:
        bytes.assign(image.begin(), image.end());
        break;
    case EditorFileKind::Part:
        bytes.assign(part, part + img::kPartSize);
        break;
    case EditorFileKind::DrumPart: {
        bytes.assign(part, part + img::kPartSize);
        const auto setup = image.begin() + static_cast<std::ptrdiff_t>(img::DrumSetup(drumSetup));
        bytes.insert(bytes.end(), setup, setup + img::kDrumSetupSize);
        break;
    }
    }
    return bytes;
}

void ShowFileError(FileMessages& messages, std::string_view text) {
    messages.ShowFileMessage(text, kFileErrorCaption, MessageIcon::Warning);
}

// Copies the file into the image with the kit defaults held back, so that the
// file's own drum data survives the part refresh the new part blocks need.
void TakeFileBytes(SetupEditor& core, EditorFileKind kind, const std::vector<uint8_t>& bytes) {
    ParamImage& image = core.WorkImage();
    PartList& parts = core.Parts();
    parts.fillDrumDefaults = false;
    // A setup is copied from the start of the image for as many bytes as the file holds, so a
    // shorter, older setup leaves the rest of the image as it was. The part kinds replace just the
    // current part's block.
    const std::size_t at = kind == EditorFileKind::Setup ? 0 : CurrentPartOffset(core);
    const std::size_t head = kind == EditorFileKind::Setup ? bytes.size() : img::kPartSize;
    std::copy_n(bytes.begin(), head, image.begin() + static_cast<std::ptrdiff_t>(at));
    // Must stand between the two copies: the drum setup index read below has to follow from the
    // part block just copied.
    core.RefreshParts();
    if (kind == EditorFileKind::DrumPart) {
        // The drum setup the new part block selects; a block that selects
        // none has no place for the drum bytes, which are then left out.
        const int setup = core.State().drumSetup;
        if (setup >= 0 && setup < kDrumSetups)
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(img::kPartSize),
                        img::kDrumSetupSize,
                        image.begin() + static_cast<std::ptrdiff_t>(img::DrumSetup(setup)));
    }
    // Switched back on only after the drum bytes are in place, so the refresh above could not put
    // kit defaults over them.
    parts.fillDrumDefaults = true;
    core.FindCurrentEffectTypes();
}

} // namespace

// Any extension other than the part and drum ones, or none, means a whole setup.
EditorFileKind SaveKindForPath(std::string_view path) {
    const std::string_view ext = PathExtension(path);
    if (ext == kPartExtension) return EditorFileKind::Part;
    if (ext == kDrumExtension) return EditorFileKind::DrumPart;
    return EditorFileKind::Setup;
}

// Differs from the save rule only for the old part extension, which is read as a part block.
EditorFileKind LoadKindForPath(std::string_view path) {
    if (PathExtension(path) == kOldPartExtension) return EditorFileKind::Part;
    return SaveKindForPath(path);
}

std::size_t ExpectedFileLength(EditorFileKind kind, std::size_t actualLength) {
    switch (kind) {
    case EditorFileKind::Part:
        return kPartFileSize;
    case EditorFileKind::DrumPart:
        return kDrumFileSize;
    case EditorFileKind::Setup:
        break;
    }
    // Setups come in two lengths. A file of the current length is expected to have just that; any
    // other is measured against the old length, so the caller's comparison fails unless the file
    // has one of the two.
    return actualLength == kSetupFileSize ? kSetupFileSize : kOldSetupFileSize;
}

FileDialogSpec SaveEditorFileDialog(std::string_view framePath) {
    return SaveDialogSpec("Save Ondrix File", kSetupFilter, "ALL",
                          ReplaceExtension(framePath, ".XGS"));
}

FileDialogSpec LoadEditorFileDialog(std::string_view framePath) {
    FileDialogSpec spec;
    spec.filter = kLoadFilter;
    spec.defaultExtension = "XGS";
    spec.initialName = std::string(framePath);
    return spec;
}

FileDialogSpec SaveMidiFileDialog(std::string_view savedPath) {
    return SaveDialogSpec("Save Midi File", kMidiFileFilter, "MID",
                          ReplaceExtension(savedPath, ".MID"));
}

// Returns the kind written, which SaveEditorFileTo passes on to the SysEx export, or nothing after
// showing a message.
std::optional<EditorFileKind> WriteEditorFile(SetupEditor& core, const std::string& path,
                                              FileMessages& messages) {
    const EditorFileKind kind = SaveKindForPath(path);
    const int drumSetup = core.CurrentDrumSelection();
    // Checked before the file is touched: without an editable drum setup there are no drum bytes
    // to write, so an existing file at the path stays as it is.
    if (kind == EditorFileKind::DrumPart && drumSetup < 0) {
        messages.ShowFileMessage(kNonEditableDrum, kSaveAbortedCaption, MessageIcon::Error);
        return std::nullopt;
    }
    if (!WriteFileAtomic(path, FileBytes(core, kind, drumSetup))) {
        ShowFileError(messages, kUnableToOpenForSaving);
        return std::nullopt;
    }
    // Path and edit flag change only after a successful write, so a failed save still counts as
    // unsaved under the old name.
    core.SetFramePath(path);
    core.SetUnsavedEdits(false);
    return kind;
}

bool ReadEditorFile(SetupEditor& core, const std::string& path, FileMessages& messages) {
    return ReadEditorFile(core, path, LoadKindForPath(path), messages);
}

bool ReadEditorFile(SetupEditor& core, const std::string& path, EditorFileKind kind,
                    FileMessages& messages) {
    // No valid file is longer than a whole setup; a longer one is refused
    // without being read whole.
    return TakeEditorFile(core, ReadFilePrefix(path, kSetupFileSize), path, kind, messages);
}

// Checks everything before it changes the core, so a refused file leaves the image and the frame
// path alone. On success the image holds the new bytes, but adopting it is left to the caller, as
// LoadEditorFile does.
bool TakeEditorFile(SetupEditor& core, const std::optional<FilePrefix>& file,
                    const std::string& path, EditorFileKind kind, FileMessages& messages) {
    if (!file) {
        ShowFileError(messages, kUnableToOpen);
        return false;
    }
    const std::size_t length = file->bytes.size();
    // The length alone is not enough: a file one byte longer than a setup is cut to exactly
    // kSetupFileSize and would pass, so the flag for further bytes is tested as well.
    if (file->more || length != ExpectedFileLength(kind, length)) {
        ShowFileError(messages, kNotAnOndrixFile);
        return false;
    }
    core.SetFramePath(path);
    TakeFileBytes(core, kind, file->bytes);
    return true;
}

void SaveEditorFile(SetupEditor& core, FileDialogs& dialogs, FileMessages& messages,
                    const SaveCommandOptions& options) {
    SaveEditorFileTo(core, dialogs.ChooseFile(SaveEditorFileDialog(core.FramePath())), dialogs,
                     messages, options);
}

// Runs up to three steps: the editor file, the MIDI export, then the SysEx file. An empty choice
// skips only the first; the exports then take their names from the frame path and use the fallback
// kind.
void SaveEditorFileTo(SetupEditor& core, const std::optional<std::string>& chosen,
                      FileDialogs& dialogs, FileMessages& messages,
                      const SaveCommandOptions& options) {
    std::string path = ReplaceExtension(core.FramePath(), ".XGS");
    int exportKind = options.fallbackKind;
    if (chosen) {
        const auto written = WriteEditorFile(core, *chosen, messages);
        // A chosen file that could not be written ends the whole command, exports included.
        if (!written) return;
        path = *chosen;
        exportKind = static_cast<int>(*written);
    }
    // Only a Failed outcome stops the command; after any other outcome, or with no exporter set,
    // the SysEx step still follows.
    if (options.saveMidiFiles && options.midiExport != nullptr &&
        options.midiExport->RunMidiExport(core, ReplaceExtension(path, ".MID")) ==
            ExportOutcome::Failed)
        return;
    if (options.saveSyx) {
        if (const auto syxPath = dialogs.ChooseFile(SaveSyxFileDialog(path)))
            WriteSyxFile(core, *syxPath, exportKind, messages);
    }
}

bool IsSavedEditorFile(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    std::string upper;
    for (char c : ext)
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // With an error code the check returns false for a path that is missing or can't be examined,
    // instead of throwing. A folder with a matching extension is refused as well.
    std::error_code error;
    return (upper == ".XGS" || upper == ".XGP" || upper == ".XGD" || upper == ".PRT") &&
           std::filesystem::is_regular_file(path, error);
}

void LoadEditorFile(SetupEditor& core, FileDialogs& dialogs, FileMessages& messages) {
    const auto chosen = dialogs.ChooseFile(LoadEditorFileDialog(core.FramePath()));
    if (!chosen) return;
    // SysEx files take their own reader and return here, without the AdoptImage call below.
    if (IsSyxPath(*chosen)) {
        ReadSyxFile(core, *chosen, true, messages);
        return;
    }
    if (!ReadEditorFile(core, *chosen, messages)) return;
    // Reached only when the file was accepted and its bytes are already in the work image.
    core.AdoptImage(ImageCause::FileLoad, true);
}

} // namespace ondrix
