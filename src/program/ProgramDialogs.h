// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modal dialogs and its help window, behind one interface so
// that the application's commands can be driven with scripted answers.

#include "app/SynthSettings.h"
#include "files/MidiFileSettings.h"
#include "model/EditState.h"
#include "model/SynthModels.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace ondrix {

class MessageBoxes;

// Asks the tone generator which model it is: the model, or nothing, with what
// to tell the user in `text`.
using SynthDetector = std::function<std::optional<SynthModelInfo>(std::string& text)>;

class ProgramDialogs {
  public:
    virtual ~ProgramDialogs() = default;
    // Select Synth: a click on a model sets synthFamily and synthModel of `state`.
    virtual void RunSynthDialog(QWidget* parent, EditState& state) = 0;
    // Select Synth offers a Detect button while a detector is set (the MIDI
    // ports are there); empty to take it away.
    virtual void SetSynthDetector(SynthDetector /*detect*/) {}
    virtual void RunMidiFileSettings(QWidget* parent, MidiFileSettings& settings, int synthFamily,
                                     bool hasKeptSong) = 0;
    virtual void RunAbout(QWidget* parent) = 0;
    // Setup > Built-in Synth: true when the settings were changed and taken.
    virtual bool RunBuiltInSynthSettings(QWidget* /*parent*/, SynthSettings& /*settings*/) {
        return false;
    }
    // Compare With File: the differences as text, in a window of their own.
    virtual void ShowDifferences(QWidget* parent, std::string_view title,
                                 std::string_view text) = 0;
    // The manual at its contents page; false when it cannot be shown.
    virtual bool OpenHelp(QWidget* parent) = 0;
    // The manual is no longer needed (the program closes).
    virtual void ReleaseHelp() = 0;
};

// Where the manual's contents page is: $ONDRIX_MANUAL_DIR, the installed copy
// beside the program (../share/doc/ondrix/manual), then the source tree's.
std::optional<std::filesystem::path> FindManual();

// The differences dialog: a read-only text with a Close button, modeless
// for the caller to show.
QDialog* MakeDifferencesDialog(QWidget* parent, std::string_view title, std::string_view text);

// The real dialogs; help problems are shown through `boxes`.
std::unique_ptr<ProgramDialogs> MakeQtDialogs(MessageBoxes& boxes);

} // namespace ondrix
