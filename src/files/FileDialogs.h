// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file command asks of the file dialogs: the program shows the
// platform's open or save dialog described by a FileDialogSpec, the command
// line answers with the paths it was given.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ondrix {

struct FileDialogSpec {
    bool save = false;
    std::string_view title;  // empty: the platform's own title
    std::string_view filter; // "Text (*.EXT)|*.EXT|" pairs
    int filterIndex = 1;
    std::string_view defaultExtension; // appended to a name typed without one
    bool overwritePrompt = false;      // save: ask before replacing a file
    bool fileMustExist = false;        // open: only existing files
    std::string initialName;
};

// A save dialog that asks before replacing a file.
inline FileDialogSpec SaveDialogSpec(std::string_view title, std::string_view filter,
                                     std::string_view defaultExtension, std::string initialName) {
    FileDialogSpec spec;
    spec.save = true;
    spec.title = title;
    spec.filter = filter;
    spec.defaultExtension = defaultExtension;
    spec.overwritePrompt = true;
    spec.initialName = std::move(initialName);
    return spec;
}

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen full path, or nothing when the user cancels.
    virtual std::optional<std::string> ChooseFile(const FileDialogSpec& spec) = 0;
};

inline constexpr std::string_view kSetupFilter =
    "System Setup (*.XGS)|*.XGS|Part Setup (*.XGP)|*.XGP|Drum Setup (*.XGD)|*.XGD|";
// Open also takes SYX files (their XG messages go into the working image) and
// MIDI files (merged); the first entry shows every file it opens.
inline constexpr std::string_view kLoadFilter =
    "Ondrix Files (*.XGS;*.XGP;*.XGD;*.PRT;*.SYX;*.MID;*.MIDI)|"
    "*.XGS;*.XGP;*.XGD;*.PRT;*.SYX;*.MID;*.MIDI|"
    "System Setup (*.XGS)|*.XGS|Part Setup (*.XGP)|*.XGP|Drum Setup (*.XGD)|*.XGD|"
    "SYX File (*.SYX)|*.SYX|Midi File (*.MID)|*.MID;*.MIDI|";
inline constexpr std::string_view kSyxFilter = "CakeWalk SYX File (*.SYX)|*.SYX|";
inline constexpr std::string_view kMidiFileFilter = "Midi File (*.MID)|*.MID|";

} // namespace ondrix
