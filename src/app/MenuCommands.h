// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's menu: its commands by identifier, their texts, check
// marks and accelerators, and which of them a model offers. The program
// builds its menu bar from this table.

#include "model/EditState.h"

#include <span>
#include <string>
#include <string_view>

namespace ondrix {

// Command identifiers.
namespace cmd {
// File > Save writes the file being edited again; Save As asks for a name.
inline constexpr int kSave = 24341;
inline constexpr int kSaveEditorFile = 24339; // Save As...
inline constexpr int kLoadEditorFile = 101;
// File > Compare With File: the named differences of a setup file and the edited setup.
inline constexpr int kCompareWithFile = 24515;
inline constexpr int kMergeMidi = 24327;
inline constexpr int kClearMidi = 105;
inline constexpr int kExit = 24310;
inline constexpr int kSaveMidiFiles = 24321; // toggle
inline constexpr int kSetupMidi = 24322;
inline constexpr int kSaveSyx = 104; // toggle
inline constexpr int kSelectSynth = 102;
inline constexpr int kSwMixer = 103;
// Setup > Built-in Synth: the built-in synth's SoundFont, audio system and gain.
inline constexpr int kBuiltInSynth = 24530;
inline constexpr int kRefreshSynth = 24392;
inline constexpr int kPlayMidi = 24393;
inline constexpr int kStopMidi = 24394;
inline constexpr int kResetAll = 24323;
inline constexpr int kGetSetupFromSynth = 24395;
inline constexpr int kCompareWithSynth = 24396;
inline constexpr int kHelp = 24390;
inline constexpr int kAbout = 24389;
// The View menu's zoom steps.
inline constexpr int kZoom100 = 24500;
inline constexpr int kZoom150 = 24501;
inline constexpr int kZoom200 = 24502;
inline constexpr int kMidiMonitor = 24520;
// The Edit menu. Its texts name the step: "Undo Part 3 Volume".
inline constexpr int kUndo = 24510;
inline constexpr int kRedo = 24511;
// Edit > Copy, Paste: the current part (the paste keeps the target's
// receive channel), the drum key or the effect block, as ChooseClipTarget
// (app/EditClipboard.h) says; the open menu names which.
inline constexpr int kCopy = 24513;
inline constexpr int kPaste = 24514;
// View > Compare: the saved setup against the edited one (toggle).
inline constexpr int kCompare = 24512;
} // namespace cmd

enum class MenuCheck {
    None,
    Toggle, // a check mark the command flips
    Choice, // one of a group, the chosen one checked
};

struct MenuItem {
    int id; // 0: a separator
    std::string_view text;
    std::string_view shortcut; // key sequence in portable text form, or empty
    MenuCheck check = MenuCheck::None;
};

struct Menu {
    std::string_view title;
    std::span<const MenuItem> items;
};

// File, Edit, Setup, Utils, View, Help.
std::span<const Menu> MainMenus();

// Whether the command is offered for the selected model: the SW Mixer only
// for the SW60XG, everything else always.
bool CommandEnabled(int id, const EditState& state);

// The zoom steps of the View menu, in percent.
inline constexpr int kZoomSteps[] = {100, 150, 200};
// The zoom command for a percentage (100 for anything not offered) and back.
int ZoomCommand(int percent);
int ZoomPercent(int command); // 0 for a command that is not a zoom step

// The Undo and Redo item texts for a step label ("&Undo Part 3 Volume"; the
// bare command when there is no step).
std::string UndoItemText(std::string_view label);
std::string RedoItemText(std::string_view label);
// Redo's second accelerator, besides the one of its menu item.
inline constexpr std::string_view kRedoAltShortcut = "Ctrl+Y";

} // namespace ondrix
